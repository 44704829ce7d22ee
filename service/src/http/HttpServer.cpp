#include "http/HttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "http/Limits.h"
#include "http/Router.h"

namespace norva {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// Each request runs start to end on one worker thread, so its start time can live there.
thread_local SteadyTime requestStart{};

// Paths arrive URL-decoded: keep control characters out of the log.
std::string printable(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (unsigned char c : text) clean.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  return clean;
}

std::string reasonOf(int status) {
  switch (status) {
    case 400: return "Bad request";
    case 404: return "Not found";
    case 405: return "Method not allowed";
    case 413: return "The request body is too large";
    case 414: return "The address is too long";
    case 416: return "Range not satisfiable";
    default: return status >= 500 ? "Internal server error" : "The request was refused";
  }
}

}  // namespace

std::string formatRequestLine(const std::string& method, const std::string& path, int status,
                              double milliseconds) {
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.2fms", milliseconds);
  return printable(method) + " " + printable(path) + " " + std::to_string(status) + " " + duration;
}

HttpServer::HttpServer(Router& router, ServerOptions options, LogSink log)
    : server_(std::make_unique<httplib::Server>()), log_(std::move(log)) {
  auto& server = *server_;
  const std::size_t threads = options.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // The outer bound for any body; routes apply their own, smaller caps while reading.
  server.set_payload_max_length(std::max(options.maxUploadBytes, maxDrainedBodyBytes) + 64 * 1024);
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(5);
  server.set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which lets a second service silently share
  // the port of a running one; a taken port must fail instead.
  server.set_socket_options([this](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listeningSocket_ = socket;
  });

  server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestStart = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Errors raised by the HTTP layer itself (bad request line, body over the outer bound) get
  // the same JSON body as ours.
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty() || response.has_header("Content-Type")) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    response.set_content(nlohmann::json{{"detail", reasonOf(response.status)}}.dump(),
                         "application/json");
    return httplib::Server::HandlerResponse::Handled;
  }));
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content(nlohmann::json{{"detail", "Internal server error"}}.dump(),
                             "application/json");
      });
  server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    double milliseconds = 0;
    if (requestStart != SteadyTime{}) {
      milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                               requestStart)
                         .count();
      requestStart = SteadyTime{};
    }
    if (log_) log_(formatRequestLine(request.method, request.path, response.status, milliseconds));
  });
  router.install(server);
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind(const std::string& host, int port) {
  if (port == 0) {
    port = server_->bind_to_any_port(host);
    if (port <= 0) throw std::runtime_error("cannot listen on " + host);
  } else if (!server_->bind_to_port(host, port)) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                             " (is the port in use?)");
  }
  // The library listens with a queue of 5: a burst of new connections (a window opening six,
  // several clients at once) lost SYNs and waited a second for the retry. Listening again on
  // the bound socket only raises the queue.
  if (listeningSocket_ >= 0) ::listen(listeningSocket_, SOMAXCONN);
  return port;
}

void HttpServer::run() { server_->listen_after_bind(); }

void HttpServer::stop() { server_->stop(); }

bool HttpServer::isRunning() const { return server_->is_running(); }

}  // namespace norva
