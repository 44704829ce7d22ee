#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace norva {

class Router;

struct ServerOptions {
  std::size_t threads = 64;
  std::size_t maxUploadBytes = 0;
};

// The listening socket, its worker threads and the one-line-per-request log.
class HttpServer {
 public:
  using LogSink = std::function<void(const std::string& line)>;

  HttpServer(Router& router, ServerOptions options, LogSink log);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  // Binds `host`:`port` (0 picks a free port) and returns the bound port; throws on failure.
  int bind(const std::string& host, int port);
  // Serves until stop(); in-flight requests finish before it returns.
  void run();
  // Safe from any thread.
  void stop();
  bool isRunning() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  LogSink log_;
  int listeningSocket_ = -1;
};

// The log line of one request: method, path (never the query), status, milliseconds.
std::string formatRequestLine(const std::string& method, const std::string& path, int status,
                              double milliseconds);

}  // namespace norva
