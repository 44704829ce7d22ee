// The transport every route shares: routing, CORS, body limits, JSON errors, event streams and
// uploads, seen over real HTTP on loopback.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "http/HttpError.h"
#include "http/HttpServer.h"
#include "http/JsonFields.h"
#include "http/Limits.h"
#include "http/Router.h"

namespace norva {
namespace {

class RouterTest : public ::testing::Test {
 protected:
  RouterTest() : router_(CorsPolicy({"http://127.0.0.1:5555/"}), 4096) {
    router_.setAuthenticator([](const std::string& token) -> std::optional<Identity> {
      if (token == "good") return Identity{"tenant-a", "user-a", "hash"};
      return std::nullopt;
    });
    router_.setErrorLog([this](const std::string& line) { errors_.push_back(line); });
    router_.get("/things/{id}", [](Request& request) {
      return Reply::json({{"id", request.parameter("id")}, {"user", request.identity().userId}});
    });
    router_.post("/echo", [](Request& request) {
      return Reply::json({{"name", requiredString(request.body(), "name")}});
    }, {.access = Access::open});
    router_.httpDelete("/things/{id}", [](Request&) { return Reply::noContent(); });
    router_.get("/broken", [](Request&) -> Reply { throw std::runtime_error("disk on fire"); },
                {.access = Access::open});
    router_.get("/thrown-int", [](Request&) -> Reply { throw 42; }, {.access = Access::open});
    router_.post("/stream", [](Request& request) {
      const auto words = request.body().at("words").get<std::vector<std::string>>();
      return Reply::eventStream([words](EventStreamWriter& writer) {
        for (const auto& word : words) writer.token(word);
      });
    }, {.access = Access::open});
    router_.post("/upload", [](Request& request) {
      nlohmann::json files = nlohmann::json::array();
      for (const auto& file : request.files()) {
        files.push_back({{"field", file.field}, {"name", file.fileName}, {"size", file.content.size()},
                         {"content", file.content}});
      }
      return Reply::json({{"files", files}});
    }, {.access = Access::open, .body = BodyKind::upload});

    server_ = std::make_unique<HttpServer>(router_, ServerOptions{.threads = 4}, [this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      log_.push_back(line);
    });
    port_ = server_->bind("127.0.0.1", 0);
    runner_ = std::thread([this] { server_->run(); });
  }

  ~RouterTest() override {
    server_->stop();
    runner_.join();
  }

  httplib::Client client() {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(5);
    return client;
  }

  static nlohmann::json body(const httplib::Result& result) {
    return nlohmann::json::parse(result->body);
  }

  Router router_;
  std::unique_ptr<HttpServer> server_;
  int port_ = 0;
  std::thread runner_;
  std::vector<std::string> errors_;
  std::mutex logMutex_;
  std::vector<std::string> log_;
};

TEST_F(RouterTest, RoutesByPatternAndAnswersJsonErrorsForTheRest) {
  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* detail;
  };
  const Case cases[] = {
      {"GET", "/api/things/42", 401, "Not authenticated"},
      {"GET", "/api/nothing-here", 404, "Not found"},
      {"GET", "/things/42", 404, "Not found"},  // outside the /api prefix
      {"GET", "/apix/things/42", 404, "Not found"},
      {"PUT", "/api/things/42", 405, "Method not allowed"},
      {"GET", "/api/broken", 500, "Internal server error"},
      {"GET", "/api/thrown-int", 500, "Internal server error"},
  };
  auto http = client();
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.method) + " " + each.path);
    const auto result = std::string(each.method) == "GET" ? http.Get(each.path)
                                                         : http.Put(each.path, "{}", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, each.status);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(body(result)["detail"], each.detail);
  }
  const auto wrongMethod = http.Put("/api/things/1", "{}", "application/json");
  EXPECT_EQ(wrongMethod->get_header_value("Allow"), "DELETE, GET");
  // Internal failures are logged for the operator, not shown to the caller.
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_NE(errors_[0].find("disk on fire"), std::string::npos);
}

TEST_F(RouterTest, BearerTokenDecidesIdentityAndHeadersMustAgreeWithIt) {
  struct Case {
    httplib::Headers headers;
    int status;
  };
  const Case cases[] = {
      {{{"Authorization", "Bearer good"}}, 200},
      {{{"Authorization", "Bearer good"}, {"X-Tenant-ID", "tenant-a"}, {"X-User-ID", "user-a"}}, 200},
      {{{"Authorization", "Bearer good"}, {"X-Tenant-ID", ""}}, 200},
      {{{"Authorization", "Bearer good"}, {"X-Tenant-ID", "tenant-b"}}, 403},
      {{{"Authorization", "Bearer good"}, {"X-User-ID", "user-b"}}, 403},
      {{{"Authorization", "Bearer bad"}}, 401},
      {{{"Authorization", "Basic good"}}, 401},
      {{{"Authorization", "Bearer "}}, 401},
      {{{"X-Tenant-ID", "tenant-a"}, {"X-User-ID", "user-a"}}, 401},
  };
  auto http = client();
  for (const auto& each : cases) {
    const auto result = http.Get("/api/things/7", each.headers);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, each.status) << result->body;
  }
  EXPECT_EQ(body(http.Get("/api/things/7", {{"Authorization", "Bearer good"}}))["user"], "user-a");
}

TEST_F(RouterTest, BadBodiesGetClearAnswersAndTheServerKeepsServing) {
  struct Case {
    std::string body;
    std::string contentType;
    int status;
    const char* detail;
  };
  const Case cases[] = {
      {R"({"name": "Ann"})", "application/json", 200, nullptr},
      {R"({"name": "Ann")", "application/json", 400, "The request body is not valid JSON"},
      {R"(["Ann"])", "application/json", 422, "The request body must be a JSON object"},
      {R"({"name": 7})", "application/json", 422, "Field 'name' must be text"},
      {R"({})", "application/json", 422, "Field 'name' is required"},
      {R"({"name": null})", "application/json", 422, "Field 'name' is required"},
      {"name=Ann", "application/x-www-form-urlencoded", 415, "Content-Type must be application/json"},
      {R"({"name": "Ann"})", "text/plain", 415, "Content-Type must be application/json"},
      {"{\"name\": \"" + std::string(maxJsonBodyBytes, 'a') + "\"}", "application/json", 413,
       "The request body is too large"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.body.substr(0, 40));
    auto http = client();
    const auto result = http.Post("/api/echo", each.body, each.contentType);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, each.status);
    if (each.detail != nullptr) {
      EXPECT_EQ(body(result)["detail"], each.detail);
    }
  }
  EXPECT_EQ(body(client().Post("/api/echo", R"({"name":"Bo"})", "application/json"))["name"], "Bo");
}

TEST_F(RouterTest, RefusedRequestWithUnreadBodyDoesNotPoisonTheKeptAliveConnection) {
  auto http = client();
  http.set_keep_alive(true);
  const std::string payload = R"({"ignored": ")" + std::string(2000, 'x') + "\"}";
  // Refused before its body is read: the body must not be taken for the next request.
  const auto refused = http.Delete("/api/things/1", payload, "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  const auto next = http.Post("/api/echo", R"({"name":"Cy"})", "application/json");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
  EXPECT_EQ(body(next)["name"], "Cy");
}

TEST_F(RouterTest, CorsAnswersOnlyTheUiOrigins) {
  struct Case {
    const char* origin;
    bool allowed;
  };
  const Case cases[] = {
      {"norva-app://app", true},
      {"http://localhost:1420", true},
      {"http://127.0.0.1:5555", true},  // from the extra origins, given with a trailing slash
      {"https://evil.example", false},
      {"http://localhost:1421", false},
      {"null", false},
  };
  auto http = client();
  for (const auto& each : cases) {
    SCOPED_TRACE(each.origin);
    const auto preflight = http.Options("/api/echo", {{"Origin", each.origin},
                                                      {"Access-Control-Request-Method", "POST"},
                                                      {"Access-Control-Request-Headers", "content-type"}});
    ASSERT_TRUE(preflight);
    const auto request = http.Post("/api/echo", {{"Origin", each.origin}}, R"({"name":"Di"})",
                                   "application/json");
    ASSERT_TRUE(request);
    if (each.allowed) {
      EXPECT_EQ(preflight->status, 204);
      EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), each.origin);
      EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
                std::string::npos);
      EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("PATCH"),
                std::string::npos);
      EXPECT_EQ(request->status, 200);
      EXPECT_EQ(request->get_header_value("Access-Control-Allow-Origin"), each.origin);
    } else {
      EXPECT_EQ(preflight->status, 403);
      EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin"));
      EXPECT_EQ(request->status, 403);
      EXPECT_FALSE(request->has_header("Access-Control-Allow-Origin"));
    }
  }
  // Error answers to an allowed origin stay readable by the page.
  const auto missing = http.Get("/api/nothing", {{"Origin", "norva-app://app"}});
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->get_header_value("Access-Control-Allow-Origin"), "norva-app://app");
}

TEST_F(RouterTest, EventStreamFramesTokensAndEndsWithDone) {
  const auto result = client().Post("/api/stream", R"({"words": ["Hej", " \"med\"", " dig\n"]})",
                                    "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), "text/event-stream");
  EXPECT_EQ(result->body,
            "data: {\"token\":\"Hej\"}\n\n"
            "data: {\"token\":\" \\\"med\\\"\"}\n\n"
            "data: {\"token\":\" dig\\n\"}\n\n"
            "data: [DONE]\n\n");
}

TEST_F(RouterTest, UploadsAreParsedAndCappedByTheirOwnLimit) {
  auto http = client();
  const httplib::MultipartFormDataItems small{{"file", "hello", "hello.txt", "text/plain"},
                                              {"note", "x", "", ""}};
  const auto accepted = http.Post("/api/upload", small);
  ASSERT_TRUE(accepted);
  ASSERT_EQ(accepted->status, 200) << accepted->body;
  const auto files = body(accepted)["files"];
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]["field"], "file");
  EXPECT_EQ(files[0]["name"], "hello.txt");
  EXPECT_EQ(files[0]["content"], "hello");

  const httplib::MultipartFormDataItems large{{"file", std::string(5000, 'z'), "big.bin", "application/octet-stream"}};
  const auto refused = client().Post("/api/upload", large);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413);

  const auto notMultipart = client().Post("/api/upload", R"({"name":"x"})", "application/json");
  ASSERT_TRUE(notMultipart);
  EXPECT_EQ(notMultipart->status, 415);
}

TEST_F(RouterTest, LogsOneLinePerRequestWithoutQueryOrSecrets) {
  auto http = client();
  http.Get("/api/things/9?token=secret-in-query", {{"Authorization", "Bearer good"}});
  http.Post("/api/echo?password=hunter2", R"({"name":"secret-in-body"})", "application/json");
  server_->stop();
  runner_.join();
  runner_ = std::thread([] {});
  std::lock_guard lock(logMutex_);
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0].rfind("GET /api/things/9 200 ", 0), 0u) << log_[0];
  EXPECT_EQ(log_[1].rfind("POST /api/echo 200 ", 0), 0u) << log_[1];
  for (const auto& line : log_) {
    for (const char* secret : {"secret", "good", "hunter2", "?"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_NE(line.find("ms"), std::string::npos);
  }
}

TEST(RequestLine, ReplacesControlCharactersOfDecodedPaths) {
  EXPECT_EQ(formatRequestLine("GET", "/api/a\nFAKE 200", 404, 1.5), "GET /api/a?FAKE 200 404 1.50ms");
}

}  // namespace
}  // namespace norva
