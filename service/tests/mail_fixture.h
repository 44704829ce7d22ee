#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "TestService.h"
#include "demo/mailbox_generator.h"
#include "mail/MailImport.h"

// A signed-in account with a mailbox imported as a full sync would, and small hand-written
// messages for the cases that need exact control.
namespace norva::testing {

inline const demo::MailboxOwner kMailOwner{"Anna Jensen", "anna@nordlys-studio.dk", "Nordlys Studio ApS"};

struct MailMessage {
  std::string id;
  std::string subject;
  std::string body;
  std::string fromName = "Lene Holm";
  std::string fromEmail = "lene@bageriet.dk";
  int hoursAgo = 1;
  std::string folder = "inbox";
  bool isRead = false;
};

inline demo::DemoMessage demoMessage(const MailMessage& given, std::chrono::system_clock::time_point now) {
  demo::DemoMessage message;
  message.provider_message_id = given.id;
  message.internet_message_id = "<" + given.id + "@test>";
  message.subject = given.subject;
  message.from = {given.fromName, given.fromEmail};
  message.to = {{kMailOwner.name, kMailOwner.email}};
  message.received_at = message.sent_at = now - std::chrono::hours(given.hoursAgo);
  message.body_text = given.body;
  message.snippet = given.body.substr(0, 80);
  message.folder = given.folder;
  message.is_read = given.isRead;
  message.direction = given.fromEmail == kMailOwner.email ? "outgoing" : "incoming";
  message.language = "da";
  return message;
}

class MailTest : public ::testing::Test {
 protected:
  mail::ImportResult importFor(const Session& session, const std::vector<demo::DemoMessage>& messages) {
    return mail::importMailbox(service_.app().database(), now_,
                               {session.tenantId, session.userId, "outlook", kMailOwner.email}, messages);
  }
  mail::ImportResult importDemo(const Session& session, std::uint64_t seed = 7) {
    return importFor(session, demo::generateDemoMailbox(kMailOwner, seed, now_));
  }
  mail::ImportResult importMessages(const Session& session, const std::vector<MailMessage>& specs) {
    std::vector<demo::DemoMessage> messages;
    for (const auto& spec : specs) messages.push_back(demoMessage(spec, now_));
    return importFor(session, messages);
  }

  nlohmann::json get(const std::string& path, const Session& session) {
    const auto result = service_.get("/api" + path, session.headers());
    EXPECT_TRUE(result && result->status == 200)
        << path << ": " << (result ? std::to_string(result->status) + " " + result->body : "no answer");
    return result && result->status == 200 ? json(result) : nlohmann::json();
  }
  int status(const std::string& method, const std::string& path, const Session& session) {
    const auto headers = session.headers();
    httplib::Result result = method == "GET"      ? service_.get("/api" + path, headers)
                             : method == "DELETE" ? service_.remove("/api" + path, headers)
                                                  : service_.post("/api" + path, nlohmann::json::object(), headers);
    return result ? result->status : 0;
  }

  std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
  TestService service_;
  Session user_ = service_.signUp();
};

}  // namespace norva::testing
