#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace norva {

class Router;

struct ServerOptions {
  // Threads that run route handlers. Reading request heads and waiting on idle connections
  // takes none of them.
  std::size_t threads = 64;
  // A request head must arrive in full within this time of its first byte (of the connection,
  // for the first request), however slowly it trickles in.
  std::chrono::milliseconds headDeadline{10'000};
  // A kept-alive connection is closed when no next request starts within this time.
  std::chrono::milliseconds idleTimeout{5'000};
  // Each read of a body and each write of an answer must make progress within this time.
  std::chrono::milliseconds transferTimeout{30'000};
  std::size_t maxRequestsPerConnection = 1000;
  // Open connections one client address may hold; more are closed at once.
  std::size_t maxConnectionsPerClient = 128;
};

// The listening socket and the one-line-per-request log. Connections are served by an event
// loop (Boost.Beast on Boost.Asio) on two threads; each request, once its head is in, runs on the
// handler pool, which does its blocking reads and writes through the loop with deadlines.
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

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The log line of one request: method, path (never the query), status, milliseconds.
std::string formatRequestLine(const std::string& method, const std::string& path, int status,
                              double milliseconds);

}  // namespace norva
