// Clients that misbehave on purpose: heads sent a byte at a time, idle kept-alive connections,
// one address opening many connections, bodies without a length or over the cap, other host
// names. Deadlines are short here so every case ends within a few seconds.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "TestService.h"

namespace norva::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A plain TCP connection to the service, for requests no well-behaved client would send.
class RawConnection {
 public:
  // A failed connect is remembered, not thrown, so the test can assert on connected(). Port and
  // address must be in network byte order.
  explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(fd_); }
  // The destructor closes the descriptor, so a copy would close it a second time. Tests keep
  // connections in unique_ptr for the same reason.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool send(std::string_view bytes) {
    // MSG_NOSIGNAL turns writing to a closed connection into an error result; otherwise SIGPIPE
    // could end the whole test process. A partial send also counts as failure.
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  // True when the service closed the connection within `timeout` (anything sent before is read).
  bool closedWithin(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
      // The remaining time is worked out anew each round, so a service that keeps sending small
      // pieces cannot stretch the wait past the deadline.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const auto got = recv(fd_, buffer, sizeof buffer, 0);
      // Zero is an orderly close and a negative result an error such as a reset. Both count as
      // closed.
      if (got <= 0) return true;
      received_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  // One answer with a Content-Length body (or none): its head and body; none on timeout/close.
  std::optional<std::string> answer(std::chrono::milliseconds timeout = 5000ms) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
      // The buffer is examined before waiting, because an earlier read may already have brought in
      // the whole answer.
      const auto headEnd = received_.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        std::size_t length = 0;
        const auto field = lowered(received_.substr(0, headEnd)).find("content-length:");
        // The 15 is the length of "content-length:". Lowering keeps every position, so the offset
        // found in the lowered copy also fits the original text.
        if (field != std::string::npos) length = std::stoul(received_.substr(field + 15));
        // The 4 is the blank line that ends the head: a head of 100 bytes with a body of 20 is
        // complete at 124.
        if (received_.size() >= headEnd + 4 + length) {
          auto whole = received_.substr(0, headEnd + 4 + length);
          // Removes only this answer; bytes after it stay for the next call.
          received_.erase(0, whole.size());
          return whole;
        }
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd ready{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buffer[4096];
      const auto got = recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) return std::nullopt;
      received_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  // "HTTP/1.1 " takes nine characters, so the three digits of the status start at index 9.
  static int status(const std::string& answer) { return std::stoi(answer.substr(9, 3)); }
  static std::string lowered(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

 private:
  int fd_;
  bool connected_ = false;
  std::string received_;
};

// Opens a new connection for each measurement, so the time includes being accepted. The
// five-second limits keep a starved service from hanging the test.
std::chrono::milliseconds timeToHealth(TestService& service) {
  httplib::Client client("127.0.0.1", service.port());
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  const auto start = Clock::now();
  const auto result = client.Get("/api/health");
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  EXPECT_TRUE(result && result->status == 200);
  return elapsed;
}

std::string healthRequest(int port) {
  return "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

// The upper bounds in the tests that use these settings leave room above them: 2500 ms for the
// trickled head and 1500 ms for idle connections.
void shortDeadlines(ServiceSettings& settings) {
  settings.headDeadlineMilliseconds = 1000;
  settings.idleTimeoutMilliseconds = 500;
}

TEST(HostileClients, SlowHeadsNeitherStarveOthersNorOutliveTheirDeadline) {
  TestService service(shortDeadlines);
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int index = 0; index < 70; ++index) {
    slow.push_back(std::make_unique<RawConnection>(service.port()));
    ASSERT_TRUE(slow.back()->connected());
    // The head stops in the middle of a header line, so it never completes and the service is left
    // waiting on all 70.
    ASSERT_TRUE(slow.back()->send("GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
  }
  EXPECT_LT(timeToHealth(service), 1000ms);

  // A byte every 100 ms would renew a per-read timeout forever; the head's deadline still ends it.
  RawConnection trickle(service.port());
  const auto start = Clock::now();
  bool closed = false;
  while (!closed && Clock::now() - start < 4s) {
    trickle.send("a");
    // This also sets the pace: it waits up to 100 ms for a close before the next byte goes out.
    closed = trickle.closedWithin(100ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(Clock::now() - start, 2500ms);
  // These were opened before the trickling connection, so their head deadlines ran out earlier.
  for (auto& connection : slow) EXPECT_TRUE(connection->closedWithin(1000ms));
  EXPECT_LT(timeToHealth(service), 1000ms);
}

TEST(HostileClients, IdleKeptAliveConnectionsAreClosedAndNeverBlockNewClients) {
  TestService service(shortDeadlines);
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int index = 0; index < 70; ++index) {
    idle.push_back(std::make_unique<RawConnection>(service.port()));
    ASSERT_TRUE(idle.back()->send(healthRequest(service.port())));
    // Reading the whole answer first makes sure the connection is really idle and not still being
    // served.
    const auto answer = idle.back()->answer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(RawConnection::status(*answer), 200);
  }
  EXPECT_LT(timeToHealth(service), 1000ms);
  for (auto& connection : idle) EXPECT_TRUE(connection->closedWithin(1500ms));
}

TEST(HostileClients, AConnectionCarriesAtMostTheConfiguredNumberOfRequests) {
  TestService service([](ServiceSettings& settings) { settings.maxRequestsPerConnection = 3; });
  RawConnection connection(service.port());
  for (int index = 1; index <= 3; ++index) {
    ASSERT_TRUE(connection.send(healthRequest(service.port())));
    const auto answer = connection.answer();
    ASSERT_TRUE(answer) << index;
    EXPECT_EQ(RawConnection::status(*answer), 200);
    const bool closing = RawConnection::lowered(*answer).find("connection: close") != std::string::npos;
    // Exactly the third answer may announce the close; the two before it must leave the connection
    // open.
    EXPECT_EQ(closing, index == 3) << *answer;
  }
  EXPECT_TRUE(connection.closedWithin(1000ms));
}

TEST(HostileClients, OneAddressCannotHoldMoreThanItsShareOfConnections) {
  TestService service([](ServiceSettings& settings) {
    settings.maxConnectionsPerClient = 4;
    // The first three held connections send nothing. A longer head deadline keeps them from being
    // closed as slow heads while the share is being tested.
    settings.headDeadlineMilliseconds = 5000;
  });
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int index = 0; index < 4; ++index) held.push_back(std::make_unique<RawConnection>(service.port()));
  // Let the service take all four in before the fifth knocks.
  ASSERT_TRUE(held.back()->send(healthRequest(service.port())));
  ASSERT_TRUE(held.back()->answer());
  RawConnection extra(service.port());
  EXPECT_TRUE(extra.closedWithin(1000ms));

  // Destroying the object closes its socket. The pause gives the service time to notice and free
  // the place, so the next connection is again the fourth.
  held.front().reset();
  std::this_thread::sleep_for(100ms);
  RawConnection next(service.port());
  ASSERT_TRUE(next.send(healthRequest(service.port())));
  const auto answer = next.answer();
  ASSERT_TRUE(answer);
  EXPECT_EQ(RawConnection::status(*answer), 200);
}

TEST(HostileClients, EveryMethodAndTransferCodingMeetsTheBodyRules) {
  TestService service;
  const auto user = service.signUp();
  const std::string host = "Host: 127.0.0.1:" + std::to_string(service.port()) + "\r\n";
  const std::string auth = "Authorization: Bearer " + user.token + "\r\n";

  // A chunked body over 1 MiB on a DELETE is read under the cap and refused.
  {
    RawConnection connection(service.port());
    ASSERT_TRUE(connection.send("DELETE /api/deals/none HTTP/1.1\r\n" + host + auth +
                                "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // Twenty pieces of 64 KiB make 1,310,720 bytes against a cap of 1,048,576. Sixteen pieces
    // reach the cap exactly, and the seventeenth passes it.
    const std::string piece(64 * 1024, ' ');
    char size[16];
    // Chunk sizes are written in hexadecimal, so 65536 goes out as "10000".
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    // The send results are ignored because the service may refuse the body before all of it has
    // been sent.
    for (int index = 0; index < 20; ++index) connection.send(size + piece + "\r\n");
    connection.send("0\r\n\r\n");
    const auto answer = connection.answer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(RawConnection::status(*answer), 413) << *answer;
  }
  // What `curl -X POST` sends: neither Content-Length nor a chunked body. Served at once.
  for (const char* method : {"POST", "PUT", "PATCH"}) {
    SCOPED_TRACE(method);
    RawConnection connection(service.port());
    const auto start = Clock::now();
    ASSERT_TRUE(connection.send(std::string(method) + " /api/auth/refresh HTTP/1.1\r\n" + host + "\r\n"));
    const auto answer = connection.answer();
    ASSERT_TRUE(answer);
    EXPECT_LT(Clock::now() - start, 1000ms);
    // For POST the request reaches the route and fails for lack of a token; the other two methods
    // are not offered on this path.
    EXPECT_EQ(RawConnection::status(*answer), std::string(method) == "POST" ? 422 : 405) << *answer;
  }
  // A small chunked JSON body is read like any other.
  {
    RawConnection connection(service.port());
    const std::string body = R"({"refresh_token":"nope"})";
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    ASSERT_TRUE(connection.send("POST /api/auth/refresh HTTP/1.1\r\n" + host +
                                "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" + size + body +
                                "\r\n0\r\n\r\n"));
    const auto answer = connection.answer();
    ASSERT_TRUE(answer);
    // 401, not the 422 of an empty body, shows that the token was read from the chunk and then
    // rejected.
    EXPECT_EQ(RawConnection::status(*answer), 401) << *answer;
  }
}

// The body is the same in every row and its token is unknown. So 401 means the media type was
// accepted and the token looked at, while 415 means the type was refused.
TEST(HostileClients, TheMediaTypeIsParsedNotSearched) {
  TestService service;
  struct Case {
    const char* contentType;
    int status;
  };
  const Case cases[] = {
      {"application/json", 401},
      {"application/json; charset=utf-8", 401},
      {"Application/JSON ; Charset=\"UTF-8\"", 401},
      {"text/plain; note=application/json", 415},
      {"text/plain, application/json", 415},
      {"application/json-patch+json", 415},
      {"application/jsonp", 415},
      {"application/json; charset=\"unterminated", 415},
      {"xapplication/json", 415},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.contentType);
    const auto result = service.client().Post("/api/auth/refresh", R"({"refresh_token":"nope"})", each.contentType);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, each.status) << result->body;
  }
}

TEST(HostileClients, OnlyTheServicesOwnHostNamesAreAnswered) {
  // The public URL has a scheme and a path, yet only its host name is expected to count, with or
  // without a port.
  TestService service([](ServiceSettings& settings) { settings.publicUrl = "https://booking.example.dk/base"; });
  const std::string port = std::to_string(service.port());
  struct Case {
    std::string host;
    int status;
  };
  // The refused names include ones that merely begin with an accepted name, such as
  // "localhost.evil.example", so matching by prefix would fail here.
  const Case cases[] = {
      {"127.0.0.1:" + port, 200},
      {"localhost:" + port, 200},
      {"LocalHost", 200},
      {"[::1]:" + port, 200},
      {"booking.example.dk", 200},
      {"Booking.Example.DK:443", 200},
      {"evil.example:" + port, 421},
      {"localhost.evil.example", 421},
      {"127.0.0.1.nip.example:" + port, 421},
      {"", 421},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.host);
    RawConnection connection(service.port());
    // An empty entry sends no Host line at all. HTTP/1.0 allows that, whereas HTTP/1.1 requires
    // the header.
    const std::string hostLine = each.host.empty() ? "" : "Host: " + each.host + "\r\n";
    ASSERT_TRUE(connection.send("GET /api/health HTTP/1.0\r\n" + hostLine + "\r\n"));
    const auto answer = connection.answer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(RawConnection::status(*answer), each.status) << *answer;
  }
}

}  // namespace
}  // namespace norva::testing
