// The optional chat-completions backend against a small fake endpoint on loopback: it gets the
// style's instructions and the key, its stream passes through token by token, and the built-in
// writer answers whenever it fails.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "db/Database.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

class FakeChatEndpoint {
 public:
  FakeChatEndpoint() {
    server_.Post("/v1/chat/completions", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        bodies_.push_back(nlohmann::json::parse(request.body));
        authorization_ = request.get_header_value("Authorization");
      }
      if (failing_) {
        response.status = 500;
        return;
      }
      if (slow_) {
        // A long answer, one token every 10 ms, that notices when nobody reads it any more.
        response.set_chunked_content_provider("text/event-stream", [this](std::size_t, httplib::DataSink& sink) {
          for (int index = 0; index < 500; ++index) {
            const auto event = "data: " + nlohmann::json{{"choices", {{{"delta", {{"content", "ord "}}}}}}}.dump() + "\n\n";
            if (!sink.write(event.data(), event.size())) break;
            ++slowTokensWritten_;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
          slowDone_ = true;
          sink.done();
          return true;
        });
        return;
      }
      if (nlohmann::json::parse(request.body).value("stream", false)) {
        std::string events = "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n";
        for (const char* piece : {"Kort", " og", " klart."}) {
          events += "data: " + nlohmann::json{{"choices", {{{"delta", {{"content", piece}}}}}}}.dump() + "\n\n";
        }
        response.set_content(events + "data: [DONE]\n\n", "text/event-stream");
        return;
      }
      response.set_content(
          nlohmann::json{{"choices", {{{"message", {{"role", "assistant"}, {"content", "Svar fra modellen"}}}}}}}.dump(),
          "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~FakeChatEndpoint() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  void fail(bool failing) { failing_ = failing; }
  void slow(bool slow) { slow_ = slow; }
  bool slowDone() const { return slowDone_; }
  int slowTokensWritten() const { return slowTokensWritten_; }
  std::vector<nlohmann::json> bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  std::string authorization() {
    std::lock_guard lock(mutex_);
    return authorization_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<nlohmann::json> bodies_;
  std::string authorization_;
  std::atomic<bool> failing_{false};
  std::atomic<bool> slow_{false};
  std::atomic<bool> slowDone_{false};
  std::atomic<int> slowTokensWritten_{0};
};

class ChatBackend : public ::testing::Test {
 protected:
  FakeChatEndpoint endpoint_;
  TestService service_{[this](ServiceSettings& settings) {
    settings.llmBaseUrl = "http://127.0.0.1:" + std::to_string(endpoint_.port()) + "/v1";
    settings.llmModel = "tiny";
    settings.llmApiKey = "sk-test-secret";
  }};
  Session user_ = service_.signUp("Anna Jensen");
  std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();

  std::string seededEmail() {
    mail::importMailbox(service_.app().database(), now_, {user_.tenantId, user_.userId, "outlook", kMailOwner.email},
                        {demoMessage({"q1", "Levering", "Hvornår kan I levere?"}, now_)});
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE user_id = ?");
      row.bind(user_.userId).step();
      return row.text(0);
    });
  }
};

TEST_F(ChatBackend, TheModelGetsTheStyleAndItsAnswerIsTheDraft) {
  const auto id = seededEmail();
  const auto result = service_.post("/api/emails/" + id + "/generate-draft",
                                    {{"action", "reply"}, {"tone", "standard-da"}, {"context", {{"reply_language", "da"}}}},
                                    user_.headers());
  ASSERT_TRUE(result && result->status == 200) << (result ? result->body : "");
  EXPECT_EQ(json(result)["draft_text"], "Svar fra modellen");
  const auto bodies = endpoint_.bodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["model"], "tiny");
  EXPECT_EQ(bodies[0]["stream"], false);
  const std::string system = bodies[0]["messages"][0]["content"];
  EXPECT_NE(system.find("Opening formula: Hej {name},"), std::string::npos) << system;
  EXPECT_NE(system.find("Closing formula: Med venlig hilsen"), std::string::npos) << system;
  EXPECT_NE(system.find("Write in Danish"), std::string::npos) << system;
  EXPECT_NE(std::string(bodies[0]["messages"][1]["content"]).find("Hvornår kan I levere?"), std::string::npos);
  EXPECT_EQ(endpoint_.authorization(), "Bearer sk-test-secret");
  for (const auto& line : service_.logLines()) EXPECT_EQ(line.find("sk-test-secret"), std::string::npos) << line;
}

TEST_F(ChatBackend, TheModelsStreamPassesThroughAndTheBuiltInWriterTakesOverOnFailure) {
  const auto id = seededEmail();
  const nlohmann::json refine{{"old_section", "Tak for din mail. Hav en rigtig god dag!"}, {"instruction", "kortere"}};
  const auto streamed = service_.post("/api/emails/" + id + "/refine-section-stream", refine, user_.headers());
  ASSERT_TRUE(streamed && streamed->status == 200);
  EXPECT_EQ(streamed->body,
            "data: {\"token\":\"Kort\"}\n\ndata: {\"token\":\" og\"}\n\ndata: {\"token\":\" klart.\"}\n\ndata: [DONE]\n\n");
  const std::string prompt = endpoint_.bodies().back()["messages"][1]["content"];
  EXPECT_NE(prompt.find("Instruction: kortere"), std::string::npos) << prompt;
  EXPECT_EQ(endpoint_.bodies().back()["stream"], true);

  endpoint_.fail(true);
  const auto fallback = service_.post("/api/emails/" + id + "/refine-section-stream", refine, user_.headers());
  ASSERT_TRUE(fallback && fallback->status == 200);
  EXPECT_EQ(fallback->body, "data: {\"token\":\"Tak \"}\n\ndata: {\"token\":\"for \"}\n\ndata: {\"token\":\"din \"}\n\n"
                            "data: {\"token\":\"mail.\"}\n\ndata: [DONE]\n\n");
  const auto draft = service_.post("/api/emails/" + id + "/generate-draft", {{"action", "reply"}}, user_.headers());
  ASSERT_TRUE(draft && draft->status == 200);
  EXPECT_EQ(std::string(json(draft)["draft_text"]).rfind("Hej Lene,", 0), 0u) << draft->body;
}

TEST_F(ChatBackend, AClientThatLeavesMidStreamStopsTheModel) {
  const auto id = seededEmail();
  endpoint_.slow(true);
  httplib::Client client("127.0.0.1", service_.port());
  httplib::Request request;
  request.method = "POST";
  request.path = "/api/emails/" + id + "/regenerate-section-stream";
  request.headers = user_.headers();
  request.set_header("Content-Type", "application/json");
  request.body = nlohmann::json{{"old_section", "Vi ses fredag."}}.dump();
  int tokens = 0;
  request.content_receiver = [&](const char*, std::size_t, std::uint64_t, std::uint64_t) { return ++tokens < 3; };
  httplib::Response response;
  httplib::Error error = httplib::Error::Success;
  client.send(request, response, error);
  EXPECT_GE(tokens, 3);
  // The service drops the model's answer once its own client is gone, long before the end.
  for (int attempt = 0; attempt < 300 && !endpoint_.slowDone(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(endpoint_.slowDone());
  EXPECT_LT(endpoint_.slowTokensWritten(), 100);
}

}  // namespace
}  // namespace norva::testing
