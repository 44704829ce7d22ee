// What the email view reads besides the message: its prepared draft, the proposed reply actions,
// the stored knowledge that fits it, the reply language, and mail sent from the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/Database.h"
#include "knowledge/KnowledgeMatch.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

class MailReply : public MailTest {
 protected:
  std::string idOf(const Session& session, const std::string& providerId) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE user_id = ? AND provider_message_id = ?");
      EXPECT_TRUE(row.bind(session.userId).bind(providerId).step()) << providerId;
      return row.text(0);
    });
  }

  nlohmann::json post(const std::string& path, const nlohmann::json& body, const Session& session,
                      int expected = 200) {
    const auto result = service_.post("/api" + path, body, session.headers());
    EXPECT_TRUE(result && result->status == expected)
        << path << ": " << (result ? std::to_string(result->status) + " " + result->body : "no answer");
    return result ? json(result) : nlohmann::json();
  }

  std::vector<std::string> actionsFor(const std::string& id, const std::string& language = "en") {
    auto headers = user_.headers();
    headers.emplace("X-Language", language);
    const auto result = service_.get("/api/emails/" + id + "/quick-actions", headers);
    EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "");
    const auto answer = json(result);
    std::vector<std::string> actions;
    for (const auto& action : answer["actions"]) actions.push_back(action["action"]);
    return actions;
  }

  Identity identityOf(const Session& session) { return {session.tenantId, session.userId, ""}; }
};

bool contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

TEST_F(MailReply, DetailCarriesTheNewestWaitingDraftAndKeepsHasDraftWhileOneExists) {
  importMessages(user_, {{"q1", "Levering", "Hvornår kan I levere?"}});
  const auto id = idOf(user_, "q1");
  EXPECT_FALSE(get("/emails/" + id, user_).contains("draft"));

  service_.app().database().transaction([&](Connection& connection) {
    const char* insert =
        "INSERT INTO email_drafts (id, email_seq, tenant_id, user_id, status, reply_text, metadata, created_at, "
        "updated_at) SELECT ?, seq, tenant_id, user_id, ?, ?, ?, ?, ? FROM emails WHERE id = ?";
    connection.query(insert).bind("old").bind("draft").bind("Gammel").bind("{}").bind("2024-01-01T00:00:00Z")
        .bind("2024-01-01T00:00:00Z").bind(id).run();
    connection.query(insert).bind("new").bind("draft").bind("Vi leverer fredag.")
        .bind(R"({"faq_tool_used": true, "faq_template_id": "f1", "website_tool_used": "yes"})")
        .bind("2024-02-01T00:00:00Z").bind("2024-02-01T00:00:00Z").bind(id).run();
    connection.query(insert).bind("gone").bind("sent").bind("Sendt").bind("{}").bind("2024-03-01T00:00:00Z")
        .bind("2024-03-01T00:00:00Z").bind(id).run();
  });
  const auto email = get("/emails/" + id, user_);
  EXPECT_EQ(email["has_draft"], true);
  EXPECT_EQ(email["draft"]["id"], "new");
  EXPECT_EQ(email["draft"]["text"], "Vi leverer fredag.");
  EXPECT_EQ(email["draft"]["metadata"],
            (nlohmann::json{{"faq_tool_used", true}, {"calendar_tool_used", false}, {"knowledge_tool_used", false},
                            {"website_tool_used", false}, {"faq_template_id", "f1"}}));
}

TEST_F(MailReply, QuickActionsFollowWhatTheMessageIs) {
  struct Case {
    MailMessage message;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases{
      {{"question", "Åbningstider", "Hej, har I åbent på lørdag?"}, {"faq_response", "acknowledge"}, {"schedule"}},
      {{"meeting", "Møde næste uge", "Kan vi holde et møde tirsdag kl. 10 om projektet?"},
       {"schedule", "check_availability"},
       {}},
      {{"quote", "Quote for a new website", "Could you send us a quote for a new website?", "Tom Reed",
        "tom@reed-consulting.co.uk"},
       {"quote_response", "deal_info"},
       {"complaint_response"}},
      {{"complaint", "Klage over levering", "Jeg er meget utilfreds, varerne virker ikke.", "Per Hansen",
        "per@hansen-vvs.dk"},
       {"complaint_response"},
       {"quote_response", "schedule"}},
      {{"sent", "Re: Tilbud", "Her er tilbuddet.", kMailOwner.name, kMailOwner.email, 1, "sent"},
       {"follow_up", "notes_reply"},
       {"acknowledge"}},
  };
  std::vector<MailMessage> messages;
  for (const auto& entry : cases) messages.push_back(entry.message);
  importMessages(user_, messages);
  for (const auto& entry : cases) {
    const auto actions = actionsFor(idOf(user_, entry.message.id));
    for (const auto& action : entry.present) EXPECT_TRUE(contains(actions, action)) << entry.message.id << " " << action;
    for (const auto& action : entry.absent) EXPECT_FALSE(contains(actions, action)) << entry.message.id << " " << action;
  }
}

TEST_F(MailReply, QuickActionsOfPhishingAreNoneAndLabelsFollowTheLanguage) {
  importDemo(user_);
  const auto phishing = service_.app().database().read([&](Connection& connection) {
    auto row = connection.query("SELECT id FROM emails WHERE user_id = ? AND category = 'phishing' LIMIT 1");
    EXPECT_TRUE(row.bind(user_.userId).step());
    return row.text(0);
  });
  EXPECT_TRUE(actionsFor(phishing).empty());

  importMessages(user_, {{"plain", "Tak", "Tak for i dag, vi ses."}});
  const auto id = idOf(user_, "plain");
  const auto labelOf = [&](const std::string& language) {
    auto headers = user_.headers();
    headers.emplace("X-Language", language);
    const auto answer = json(service_.get("/api/emails/" + id + "/quick-actions", headers));
    for (const auto& action : answer["actions"]) {
      if (action["action"] == "acknowledge") return action["label"].get<std::string>();
    }
    return std::string();
  };
  EXPECT_EQ(labelOf("en"), "Acknowledge receipt");
  EXPECT_EQ(labelOf("da"), "Bekræft modtagelse");
  EXPECT_EQ(labelOf("de"), "Empfang bestätigen");
  EXPECT_EQ(labelOf("xx"), "Bekræft modtagelse");
}

TEST_F(MailReply, MatchesRankTheUsersOwnKnowledgeBestFirstWithScoresBetweenZeroAndOne) {
  const auto other = service_.signUp();
  const auto now = std::chrono::system_clock::now();
  service_.app().database().transaction([&](Connection& connection) {
    knowledge::addFaqTemplate(connection, identityOf(user_), "Hvad koster levering?",
                              "Levering koster 49 kr. og er gratis over 500 kr.", now);
    knowledge::addFaqTemplate(connection, identityOf(user_), "Hvornår har I åbent?", "Vi har åbent 9-17.", now);
    knowledge::addFaqTemplate(connection, identityOf(user_), "Kan jeg returnere varer?",
                              "Ja, inden 30 dage; levering af returvarer betaler kunden.", now);
    knowledge::addFaqTemplate(connection, identityOf(other), "Hvad koster levering?", "Andens svar", now);
    knowledge::addKnowledgeChunk(connection, identityOf(user_), "doc-1", "Leveringsbetingelser",
                                 "Levering sker med GLS inden for tre hverdage.", now);
    knowledge::addWebsitePassage(connection, identityOf(user_), "https://example.dk/levering", "Levering",
                                 "Vi leverer i hele landet; levering koster 49 kr.", "Kundeservice", now);
  });
  const nlohmann::json request{{"subject", "Levering"}, {"body", "Hej, hvad koster levering til Aarhus?"},
                               {"email_id", "x"}, {"limit", 5}};

  const auto faqs = post("/faq-templates/match", request, user_);
  ASSERT_EQ(faqs.size(), 2u) << faqs.dump();
  EXPECT_EQ(faqs[0]["question"], "Hvad koster levering?");
  EXPECT_EQ(faqs[0]["answer_template"], "Levering koster 49 kr. og er gratis over 500 kr.");
  for (const auto& match : faqs) {
    EXPECT_GT(match["match_score"].get<double>(), 0.0);
    EXPECT_LE(match["match_score"].get<double>(), 1.0);
  }
  EXPECT_GT(faqs[0]["match_score"].get<double>(), faqs[1]["match_score"].get<double>());

  const auto knowledge = post("/knowledge/match", request, user_);
  ASSERT_EQ(knowledge.size(), 1u);
  EXPECT_EQ(knowledge[0]["document_id"], "doc-1");
  EXPECT_EQ(knowledge[0]["title"], "Leveringsbetingelser");
  const auto website = post("/website/match", request, user_);
  ASSERT_EQ(website.size(), 1u);
  EXPECT_EQ(website[0]["page_url"], "https://example.dk/levering");
  EXPECT_EQ(website[0]["category"], "Kundeservice");

  EXPECT_EQ(post("/faq-templates/match", {{"subject", "Levering"}, {"body", ""}, {"limit", 1}}, user_).size(), 1u);
  // Full-text syntax in a mail is only text; empty stores and wordless mail give nothing.
  EXPECT_TRUE(post("/faq-templates/match", {{"subject", "\"*) OR NEAR("}, {"body", "-- ^"}}, user_).empty());
  EXPECT_TRUE(post("/knowledge/match", request, service_.signUp()).empty());
  post("/faq-templates/match", {{"subject", "x"}, {"limit", "five"}}, user_, 422);
}

TEST_F(MailReply, ReplyLanguageRoundTripAndRefusesUnknownLanguages) {
  EXPECT_EQ(get("/user/reply-language", user_)["reply_language"], "auto");
  for (const char* language : {"de", "auto", "sv"}) {
    const auto result = service_.patch("/api/user/reply-language", {{"reply_language", language}}, user_.headers());
    ASSERT_TRUE(result && result->status == 200);
    EXPECT_EQ(get("/user/reply-language", user_)["reply_language"], language);
  }
  for (const nlohmann::json& bad : {nlohmann::json("fr"), nlohmann::json(3), nlohmann::json("")}) {
    const auto result = service_.patch("/api/user/reply-language", {{"reply_language", bad}}, user_.headers());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 422) << bad.dump();
  }
  EXPECT_EQ(get("/user/reply-language", user_)["reply_language"], "sv");
  EXPECT_EQ(get("/user/reply-language", service_.signUp())["reply_language"], "auto");
}

TEST_F(MailReply, SendPutsTheMailInSentAndInTheConversationItAnswers) {
  importMessages(user_, {{"ask", "Tilbud på hjemmeside", "Kan I give et tilbud?", "Lene Holm", "lene@bageriet.dk", 5}});
  const auto askId = idOf(user_, "ask");
  const auto sent = post("/emails/send",
                         {{"to", "Lene@Bageriet.dk"}, {"subject", "Re: Tilbud på hjemmeside"},
                          {"body", "Hej Lene, tilbuddet kommer i morgen."}},
                         user_, 201);
  const std::string sentId = sent["id"];
  const auto stored = get("/emails/" + sentId, user_);
  EXPECT_EQ(stored["folder"], "sent");
  EXPECT_EQ(stored["direction"], "outgoing");
  EXPECT_EQ(stored["body_text"], "Hej Lene, tilbuddet kommer i morgen.");
  EXPECT_EQ(stored["to_email"], "lene@bageriet.dk");

  const auto thread = get("/emails/" + askId + "/thread", user_)["messages"];
  ASSERT_EQ(thread.size(), 2u) << thread.dump();
  EXPECT_EQ(thread[1]["id"], sentId);
  EXPECT_EQ(get("/emails/" + askId, user_)["is_replied"], true);

  const auto sentFolder = get("/emails?folder=sent", user_);
  EXPECT_TRUE(std::any_of(sentFolder.begin(), sentFolder.end(), [&](const auto& row) { return row["id"] == sentId; }));

  // New mail to someone else stays a conversation of its own.
  const auto fresh = post("/emails/send", {{"to", "ny@kunde.dk"}, {"subject", "Hej"}, {"body", "Velkommen"}}, user_, 201);
  EXPECT_EQ(get("/emails/" + fresh["id"].get<std::string>() + "/thread", user_)["messages"].size(), 1u);

  for (const nlohmann::json& bad :
       {nlohmann::json{{"to", "a@b.dk, c@d.dk"}, {"subject", "x"}, {"body", "y"}},
        nlohmann::json{{"to", "a@b.dk"}, {"subject", "x\r\nBcc: e@f.dk"}, {"body", "y"}},
        nlohmann::json{{"to", "a@b.dk"}, {"cc", "nobody"}, {"subject", "x"}, {"body", "y"}},
        nlohmann::json{{"subject", "x"}, {"body", "y"}}}) {
    post("/emails/send", bad, user_, 422);
  }
}

TEST_F(MailReply, AnotherUsersMessageAnswers404) {
  importMessages(user_, {{"mine", "Privat", "Hemmeligt?"}});
  const auto id = idOf(user_, "mine");
  const auto other = service_.signUp();
  EXPECT_EQ(status("GET", "/emails/" + id + "/quick-actions", other), 404);
  EXPECT_EQ(status("GET", "/emails/" + id, other), 404);
  EXPECT_EQ(status("GET", "/emails/" + id + "/quick-actions", user_), 200);
}

}  // namespace
}  // namespace norva::testing
