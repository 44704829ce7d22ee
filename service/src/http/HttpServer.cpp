#include "http/HttpServer.h"

// Boost 1.74's asio/awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/Exchange.h"
#include "http/Limits.h"
#include "http/Router.h"
#include "http/UrlEncoding.h"

namespace norva {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Request line and headers together.
constexpr std::size_t maxHeadBytes = 32 * 1024;
constexpr std::size_t loopThreads = 2;
constexpr std::chrono::seconds stopGrace{5};

// Paths arrive URL-decoded: keep control characters out of the log.
std::string printable(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (unsigned char c : text) clean.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  return clean;
}

// Header text never carries a line break into the answer.
std::string headerSafe(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') clean.push_back(c);
  }
  return clean;
}

std::string reasonPhrase(int status) {
  const auto reason = http::obsolete_reason(http::int_to_status(static_cast<unsigned>(status)));
  if (reason.empty() || reason.front() == '<') return "Unknown";
  return std::string(reason);
}

std::string errorAnswer(int status, const std::string& detail) {
  const std::string body = nlohmann::json{{"detail", detail}}.dump();
  return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

std::string formatRequestLine(const std::string& method, const std::string& path, int status,
                              double milliseconds) {
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.2fms", milliseconds);
  return printable(method) + " " + printable(path) + " " + std::to_string(status) + " " + duration;
}

class HttpConnection;

struct HttpServer::State {
  State(Router& router, ServerOptions options, LogSink log)
      : router(router),
        options(options),
        log(std::move(log)),
        workers(std::max<std::size_t>(options.threads, 1)),
        acceptor(asio::make_strand(io)) {}

  void accept(const std::shared_ptr<State>& self);
  void admit(const std::shared_ptr<State>& self, tcp::socket socket);
  void forget(HttpConnection* connection, const std::string& client);
  // `evenBusy`: also connections whose request is being served.
  void closeConnections(bool evenBusy);

  Router& router;
  ServerOptions options;
  LogSink log;
  asio::io_context io;
  asio::thread_pool workers;
  tcp::acceptor acceptor;
  std::atomic<bool> running{false};
  std::atomic<bool> stopping{false};

  std::mutex mutex;
  std::condition_variable changed;
  std::unordered_map<std::string, std::size_t> connectionsPerClient;
  std::unordered_map<HttpConnection*, std::weak_ptr<HttpConnection>> connections;
};

// One client connection. Its socket is only touched on its strand: the loop reads heads there,
// and the handler thread serving a request posts each body read and answer write there and
// waits for it.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(std::shared_ptr<HttpServer::State> state, tcp::socket socket, std::string client)
      : state_(std::move(state)), stream_(std::move(socket)), client_(std::move(client)) {}
  ~HttpConnection() { state_->forget(this, client_); }

  void start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->readHead(); });
  }
  void close(bool evenBusy) {
    asio::post(stream_.get_executor(), [self = shared_from_this(), evenBusy] {
      if (evenBusy || !self->serving_) self->closeSocket();
    });
  }

 private:
  class Body;

  void readHead();
  void readRestOfHead();
  void onHead(beast::error_code error);
  void refuseHead(int status, const std::string& detail);
  void serve();
  bool writeResponse(Response& response, bool headOnly);
  bool writeAll(std::string_view bytes);
  void closeSocket() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.close();
  }

  // Runs `start` (which begins one operation with the given completion) on the strand and
  // waits for it: how the handler thread does blocking I/O under the loop's deadlines.
  template <typename Start>
  std::pair<beast::error_code, std::size_t> await(Start start) {
    std::promise<std::pair<beast::error_code, std::size_t>> promise;
    auto done = promise.get_future();
    asio::post(stream_.get_executor(), [&] {
      start([&promise](beast::error_code error, std::size_t size) { promise.set_value({error, size}); });
    });
    return done.get();
  }

  std::shared_ptr<HttpServer::State> state_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::buffer_body>> parser_;
  std::string client_;
  std::size_t served_ = 0;
  std::atomic<bool> serving_{false};
};

// The body of the request in hand, pulled from the parser as the route reads it.
class HttpConnection::Body : public BodySource {
 public:
  explicit Body(HttpConnection& connection)
      : connection_(connection), present_(!connection.parser_->is_done()) {}

  bool present() const override { return present_; }
  std::optional<std::size_t> declaredLength() const override {
    const auto length = connection_.parser_->content_length();
    if (!length) return std::nullopt;
    return static_cast<std::size_t>(*length);
  }
  bool read(const Sink& sink) override {
    auto& parser = *connection_.parser_;
    if (failed_) return false;
    if (!continued_) {
      continued_ = true;
      const auto expect = parser.get()[http::field::expect];
      if (!parser.is_done() && sameHeaderName(std::string_view(expect.data(), expect.size()), "100-continue") &&
          !connection_.writeAll("HTTP/1.1 100 Continue\r\n\r\n")) {
        failed_ = true;
        return false;
      }
    }
    chunk_.resize(64 * 1024);
    while (!parser.is_done()) {
      parser.get().body().data = chunk_.data();
      parser.get().body().size = chunk_.size();
      auto [error, ignored] = connection_.await([&](auto done) {
        connection_.stream_.expires_after(connection_.state_->options.transferTimeout);
        http::async_read_some(connection_.stream_, connection_.buffer_, parser, std::move(done));
      });
      if (error == http::error::need_buffer) error = {};
      if (error) {
        failed_ = true;
        return false;
      }
      const std::size_t got = chunk_.size() - parser.get().body().size;
      if (got > 0 && !sink(chunk_.data(), got)) return false;
    }
    return true;
  }

  // Reads and drops what the route left unread, so the connection can carry the next request.
  bool drain(std::size_t limit) {
    if (declaredLength().value_or(0) > limit) return false;
    std::size_t total = 0;
    return read([&](const char*, std::size_t size) {
      total += size;
      return total <= limit;
    });
  }
  bool failed() const { return failed_; }

 private:
  HttpConnection& connection_;
  bool present_;
  bool failed_ = false;
  bool continued_ = false;
  std::vector<char> chunk_;
};

void HttpConnection::readHead() {
  serving_ = false;
  if (state_->stopping) return closeSocket();
  parser_.emplace();
  parser_->header_limit(maxHeadBytes);
  // Routes cap bodies themselves, while reading. (Not boost::none: Boost 1.74 compares a length
  // against an empty limit as exceeding it.)
  parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
  if (served_ > 0 && buffer_.size() == 0) {
    // Between requests: wait for the next one's first byte only as long as the idle bound.
    stream_.expires_after(state_->options.idleTimeout);
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code error,
                                                                               std::size_t size) {
      if (error) return self->closeSocket();
      self->buffer_.commit(size);
      self->readRestOfHead();
    });
    return;
  }
  readRestOfHead();
}

void HttpConnection::readRestOfHead() {
  // One deadline for the whole head, not renewed by each byte that trickles in.
  stream_.expires_after(state_->options.headDeadline);
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                            self->onHead(error);
                          });
}

void HttpConnection::onHead(beast::error_code error) {
  // With body bytes already buffered the parser asks for a body buffer: the head is complete.
  if (error == http::error::need_buffer && parser_->is_header_done()) error = {};
  if (!error) {
    stream_.expires_never();
    serving_ = true;
    asio::post(state_->workers, [self = shared_from_this()] { self->serve(); });
    return;
  }
  if (error == http::error::header_limit) return refuseHead(431, "The request head is too large");
  if (error.category() == http::make_error_code(http::error::bad_target).category() &&
      error != http::error::end_of_stream && error != http::error::partial_message) {
    return refuseHead(400, "Bad request");
  }
  closeSocket();  // timed out, or the client went away
}

void HttpConnection::refuseHead(int status, const std::string& detail) {
  auto answer = std::make_shared<std::string>(errorAnswer(status, detail));
  stream_.expires_after(state_->options.transferTimeout);
  asio::async_write(stream_, asio::buffer(*answer),
                    [self = shared_from_this(), answer](beast::error_code, std::size_t) { self->closeSocket(); });
}

void HttpConnection::serve() {
  const auto started = std::chrono::steady_clock::now();
  const auto& message = parser_->get();
  RawRequest raw;
  raw.method = std::string(message.method_string());
  const std::string_view target(message.target().data(), message.target().size());
  const auto question = target.find('?');
  raw.path = percentDecoded(target.substr(0, question), false);
  if (question != std::string_view::npos) raw.query = parseQueryText(target.substr(question + 1));
  for (const auto& field : message) {
    raw.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  raw.clientAddress = client_;

  Body body(*this);
  Response response;
  state_->router.handle(raw, body, response);

  bool keepAlive = message.keep_alive() && !state_->stopping &&
                   ++served_ < state_->options.maxRequestsPerConnection &&
                   !sameHeaderName(response.header("Connection"), "close");
  // An unread body is read and dropped (up to a bound) even when the connection closes after
  // this answer: a client still sending would otherwise meet a reset instead of the answer.
  if (!parser_->is_done() && !body.drain(maxDrainedBodyBytes)) keepAlive = false;
  if (body.failed() || !parser_->is_done()) keepAlive = false;
  response.setHeader("Connection", keepAlive ? "keep-alive" : "close");
  const bool written = writeResponse(response, raw.method == "HEAD");
  if (state_->log) {
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
    state_->log(formatRequestLine(raw.method, raw.path, response.status, elapsed.count()));
  }
  if (written && keepAlive) {
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->readHead(); });
  } else {
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->closeSocket(); });
  }
}

bool HttpConnection::writeResponse(Response& response, bool headOnly) {
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
  for (const auto& [name, value] : response.headers) {
    if (sameHeaderName(name, "Content-Length") || sameHeaderName(name, "Transfer-Encoding")) continue;
    head += headerSafe(name) + ": " + headerSafe(value) + "\r\n";
  }
  if (response.stream && !headOnly) {
    head += "Transfer-Encoding: chunked\r\n\r\n";
    if (!writeAll(head)) return false;
    bool open = true;
    EventStreamWriter writer([&](std::string_view bytes) {
      if (!open || bytes.empty()) return open;
      char size[24];
      std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
      open = writeAll(std::string(size) + std::string(bytes) + "\r\n");
      return open;
    });
    response.stream(writer);
    return open && writeAll("0\r\n\r\n");
  }
  const bool bodyless = response.status == 204 || response.status == 304 || response.status < 200;
  if (!bodyless) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  head += "\r\n";
  if (!bodyless && !headOnly) head += response.body;
  return writeAll(head);
}

bool HttpConnection::writeAll(std::string_view bytes) {
  const auto [error, ignored] = await([&](auto done) {
    stream_.expires_after(state_->options.transferTimeout);
    asio::async_write(stream_, asio::buffer(bytes.data(), bytes.size()), std::move(done));
  });
  return !error;
}

void HttpServer::State::accept(const std::shared_ptr<State>& self) {
  acceptor.async_accept(asio::make_strand(io), [self](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !self->acceptor.is_open()) return;
    if (!error) {
      self->admit(self, std::move(socket));
      return self->accept(self);
    }
    // Out of descriptors and the like: try again shortly instead of spinning.
    auto timer = std::make_shared<asio::steady_timer>(self->acceptor.get_executor(), std::chrono::milliseconds(50));
    timer->async_wait([self, timer](beast::error_code) {
      if (self->acceptor.is_open()) self->accept(self);
    });
  });
}

void HttpServer::State::admit(const std::shared_ptr<State>& self, tcp::socket socket) {
  beast::error_code error;
  const auto peer = socket.remote_endpoint(error);
  if (error) return;
  std::string client = peer.address().to_string();
  {
    std::lock_guard lock(mutex);
    auto& count = connectionsPerClient[client];
    if (count >= options.maxConnectionsPerClient || stopping) {
      if (count == 0) connectionsPerClient.erase(client);
      socket.close(error);
      return;
    }
    ++count;
  }
  socket.set_option(tcp::no_delay(true), error);
  auto connection = std::make_shared<HttpConnection>(self, std::move(socket), client);
  {
    std::lock_guard lock(mutex);
    connections[connection.get()] = connection;
  }
  connection->start();
}

void HttpServer::State::forget(HttpConnection* connection, const std::string& client) {
  std::lock_guard lock(mutex);
  connections.erase(connection);
  const auto found = connectionsPerClient.find(client);
  if (found != connectionsPerClient.end() && --found->second == 0) connectionsPerClient.erase(found);
  changed.notify_all();
}

void HttpServer::State::closeConnections(bool evenBusy) {
  std::vector<std::shared_ptr<HttpConnection>> open;
  {
    std::lock_guard lock(mutex);
    for (const auto& [key, weak] : connections) {
      if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
  }
  for (const auto& connection : open) connection->close(evenBusy);
}

HttpServer::HttpServer(Router& router, ServerOptions options, LogSink log)
    : state_(std::make_shared<State>(router, options, std::move(log))) {}

HttpServer::~HttpServer() {
  stop();
  state_->workers.join();
}

int HttpServer::bind(const std::string& host, int port) {
  auto& acceptor = state_->acceptor;
  const std::string where = port == 0 ? host : host + ":" + std::to_string(port);
  beast::error_code error;
  tcp::resolver resolver(state_->io);
  const auto endpoints = resolver.resolve(host, std::to_string(port), error);
  if (error || endpoints.empty()) throw std::runtime_error("cannot listen on " + where);
  const tcp::endpoint endpoint = endpoints.begin()->endpoint();
  acceptor.open(endpoint.protocol(), error);
  // SO_REUSEADDR only: SO_REUSEPORT would let a second service silently share a taken port.
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    beast::error_code ignored;
    acceptor.close(ignored);
    throw std::runtime_error("cannot listen on " + where + (port == 0 ? "" : " (is the port in use?)"));
  }
  return acceptor.local_endpoint().port();
}

void HttpServer::run() {
  auto& state = *state_;
  if (state.stopping) return;
  state.running = true;
  auto work = asio::make_work_guard(state.io);
  asio::post(state.acceptor.get_executor(), [self = state_] { self->accept(self); });
  std::vector<std::thread> loop;
  for (std::size_t index = 0; index < loopThreads; ++index) loop.emplace_back([&state] { state.io.run(); });
  {
    std::unique_lock lock(state.mutex);
    state.changed.wait(lock, [&] { return state.stopping.load(); });
    // Requests in hand may finish; connections still busy after the grace period are cut.
    if (!state.changed.wait_for(lock, stopGrace, [&] { return state.connections.empty(); })) {
      lock.unlock();
      state.closeConnections(true);
      lock.lock();
      state.changed.wait(lock, [&] { return state.connections.empty(); });
    }
  }
  work.reset();
  state.io.stop();
  for (auto& thread : loop) thread.join();
  state.running = false;
}

void HttpServer::stop() {
  auto& state = *state_;
  {
    std::lock_guard lock(state.mutex);
    if (state.stopping.exchange(true)) return;
  }
  asio::post(state.acceptor.get_executor(), [self = state_] {
    beast::error_code ignored;
    self->acceptor.close(ignored);
  });
  state.closeConnections(false);
  state.changed.notify_all();
}

bool HttpServer::isRunning() const { return state_->running && !state_->stopping; }

}  // namespace norva
