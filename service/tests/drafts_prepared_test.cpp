// Drafts the assistant prepares when mail arrives: only for mail that awaits an answer, once per
// message whatever happens to the draft, and only ever visible to its owner.
#include <gtest/gtest.h>

#include <set>

#include "db/Database.h"
#include "drafts/PreparedDrafts.h"
#include "styles/StyleStore.h"
#include "integrations/FullSync.h"
#include "integrations/IntegrationStore.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

// Checks, through the database and the HTTP API, that reply drafts appear only for incoming mail
// still waiting for an answer. A test imports mail with arrive, which also runs the preparation,
// then compares the draft list with the draft shown on each message. The two views must agree at
// every stage: after a first arrival, after a repeated one, and after a draft has been sent or
// deleted. The constants below are the shared cast of mails, and stored ids are found through
// their provider ids. The last test replaces arrive with a full sync of a connected mailbox.
const MailMessage kQuestion{"question", "Tilbud på ny hjemmeside",
                            "Hej Anna,\n\nKan I sende et tilbud på en ny hjemmeside til bageriet? Vi vil gerne "
                            "have svar inden fredag.\n\nVenlig hilsen\nLene"};
const MailMessage kEnglishQuestion{"english-question", "Quote for a new website",
                                   "Hi Anna,\n\nCould you send us a quote for a new website for the shop? We would "
                                   "like an answer before Friday.\n\nBest regards\nTom",
                                   "Tom Baker", "tom@bakery.co.uk"};
// Contains no question, so it is the mail that must stay without a draft on account of its content
// alone.
const MailMessage kThanks{"thanks", "Tak for i går", "Hej Anna,\n\nTak for et godt møde i går. Bare til orientering.\n\nLene"};
// Does ask a question. It stays without a draft only because arrive adds the owner's reply to the
// same thread, which keeps it distinct from kThanks.
const MailMessage kAnswered{"answered", "Møde om logoet",
                            "Hej Anna,\n\nKan vi mødes på tirsdag og tale om det nye logo?\n\nVenlig hilsen\nLene",
                            "Lene Holm", "lene@bageriet.dk", 5};

// Built on the mail fixture's account, clock and service. Tests that need several histories sign
// up extra accounts and pass the session to the helpers.
class PreparedDrafts : public MailTest {
 protected:
  // The arrival of `arrivals`, with the owner's answer to kAnswered in its thread.
  void arrive(const Session& session, const std::vector<MailMessage>& arrivals) {
    // All mail, the owner's reply included, is collected first and imported in one go before the
    // preparation runs. Preparing earlier would let kAnswered look unanswered and receive a draft.
    std::vector<demo::DemoMessage> messages;
    for (const auto& arrival : arrivals) messages.push_back(demoMessage(arrival, now_));
    for (const auto& arrival : arrivals) {
      // Only kAnswered gets a reply, matched by id, so tests that leave it out import exactly the
      // mails they name.
      if (arrival.id != kAnswered.id) continue;
      auto reply = demoMessage({"answered-reply", "Re: " + arrival.subject, "Hej Lene,\n\nTirsdag kl. 10 passer fint.\n\nAnna",
                                kMailOwner.name, kMailOwner.email, 2, "sent", true},
                               now_);
      reply.to = {{arrival.fromName, arrival.fromEmail}};
      // Ties the reply to its question by message id: for kAnswered this gives "<answered@test>".
      reply.in_reply_to = "<" + arrival.id + "@test>";
      messages.push_back(reply);
    }
    importFor(session, messages);
    drafts::prepareReplyDrafts(service_.app().database(), now_, {session.tenantId, session.userId, {}});
  }

  std::string idOf(const Session& session, const std::string& providerId) {
    // The lookup includes the user because several accounts import the same constant mails, so a
    // provider id alone may match more than one row. A missing row is reported with the provider
    // id.
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE user_id = ? AND provider_message_id = ?");
      EXPECT_TRUE(row.bind(session.userId).bind(providerId).step()) << providerId;
      return row.text(0);
    });
  }

  // Waiting drafts by the e-mail they answer.
  std::map<std::string, nlohmann::json> draftsByEmail(const Session& session) {
    // Keyed by the answered e-mail, so the size counts messages with a draft. If a message had two
    // listed drafts, the later one in the list would win.
    std::map<std::string, nlohmann::json> byEmail;
    for (const auto& draft : get("/drafts", session)) byEmail[draft["incoming_email_id"]] = draft;
    return byEmail;
  }
};

TEST_F(PreparedDrafts, OnlyMailAwaitingAnAnswerGetsADraftInItsLanguageWithItsFlags) {
  arrive(user_, {kQuestion, kEnglishQuestion, kThanks, kAnswered});

  const auto drafts = draftsByEmail(user_);
  // Comparing whole sets catches both a missing draft and a surplus one, and the failure output
  // shows which ids differ.
  const std::set<std::string> expected{idOf(user_, kQuestion.id), idOf(user_, kEnglishQuestion.id)};
  std::set<std::string> got;
  for (const auto& [emailId, draft] : drafts) got.insert(emailId);
  EXPECT_EQ(got, expected);

  // Refers to the mail constants rather than copying them, which holds because they outlive the
  // test.
  struct Case {
    const MailMessage& message;
    bool hasDraft;
    const char* greeting;
  };
  // The two cases without a draft leave the greeting empty; the loop moves on before it would be
  // read.
  for (const Case& test : {Case{kQuestion, true, "Hej Lene"}, Case{kEnglishQuestion, true, "Tom"},
                           Case{kThanks, false, ""}, Case{kAnswered, false, ""}}) {
    SCOPED_TRACE(test.message.id);
    const auto email = get("/emails/" + idOf(user_, test.message.id), user_);
    EXPECT_EQ(email["has_draft"], test.hasDraft);
    // A message without a draft must lack the field altogether, not carry an empty or null one.
    EXPECT_EQ(email.contains("draft"), test.hasDraft);
    if (!test.hasDraft) continue;
    const auto text = email["draft"]["text"].get<std::string>();
    EXPECT_NE(text.find(test.greeting), std::string::npos) << text;
    EXPECT_EQ(email["draft"]["metadata"]["faq_tool_used"], false);
    // Only the presence of this flag is required, whereas the FAQ flag above must be false.
    EXPECT_TRUE(email["draft"]["metadata"].contains("website_tool_used"));
    // The list and the message have to show the same text for the same draft; at() throws if the
    // message claims a draft that the list lacks.
    EXPECT_EQ(drafts.at(email["id"])["reply_text"], text);
    EXPECT_EQ(drafts.at(email["id"])["status"], "draft");
  }
  // The English mail is answered in English, the Danish one in Danish.
  const auto english = get("/emails/" + idOf(user_, kEnglishQuestion.id), user_)["draft"]["text"].get<std::string>();
  EXPECT_EQ(english.find("Tak for"), std::string::npos) << english;
}

// An own chosen style is read on the same connection as the choice itself; the arrival must
// still write its drafts (it once failed the whole mail-file import here).
TEST_F(PreparedDrafts, AnOwnChosenStyleWritesTheDraftsInIt) {
  // The style must be committed before the mail arrives, since the drafts are written inside
  // arrive. Its signature is the mark the last assertion looks for.
  service_.app().database().transaction([&](Connection& connection) {
    styles::StyleStore::add(connection, {user_.tenantId, user_.userId, {}},
                            {{"name", "Min stil"}, {"language", "da"}, {"email_signature", "Anna fra Testfirma"}}, true, now_);
  });
  arrive(user_, {kQuestion});
  const auto email = get("/emails/" + idOf(user_, kQuestion.id), user_);
  // Stops here when no draft was written, because the next line reads the draft's text.
  ASSERT_EQ(email["has_draft"], true);
  const auto text = email["draft"]["text"].get<std::string>();
  EXPECT_NE(text.find("Anna fra Testfirma"), std::string::npos) << text;
}

TEST_F(PreparedDrafts, ASecondArrivalOfTheSameMailWritesNothingNew) {
  arrive(user_, {kQuestion, kThanks});
  const auto first = draftsByEmail(user_);
  ASSERT_EQ(first.size(), 1u);
  arrive(user_, {kQuestion, kThanks});
  const auto second = draftsByEmail(user_);
  ASSERT_EQ(second.size(), 1u);
  // The count alone would also hold if the old draft had been replaced by a new one. The same id
  // shows that the first draft was kept.
  EXPECT_EQ(second.begin()->second["id"], first.begin()->second["id"]);
}

// Each way a draft leaves: it is gone from the list and the message, and a later arrival of the
// same mail does not write it again.
TEST_F(PreparedDrafts, ASentOrDeletedDraftIsClearedAndNeverWrittenAgain) {
  // One way of making a draft go away. Each function checks its own HTTP status, and those that
  // act without naming a draft ignore the id.
  struct Case {
    const char* name;
    std::function<void(TestService&, const Session&, const std::string& draftId)> clear;
  };
  const std::vector<Case> cases{
      {"sent", [](TestService& service, const Session& session, const std::string& id) {
         EXPECT_EQ(service.post("/api/drafts/" + id + "/send", nlohmann::json::object(), session.headers())->status, 200);
       }},
      {"deleted in the review", [](TestService& service, const Session& session, const std::string& id) {
         // Deleting in the review is a feedback call: a thumbs down with this text has to clear
         // the draft, not merely record an opinion.
         const auto result = service.post("/api/drafts/" + id + "/feedback",
                                          {{"thumbs_down", true}, {"feedback_text", "Slettet af bruger"}}, session.headers());
         EXPECT_EQ(result->status, 201);
       }},
      {"all deleted", [](TestService& service, const Session& session, const std::string&) {
         EXPECT_EQ(service.remove("/api/drafts/all", session.headers())->status, 200);
       }},
      {"answered from the composer", [](TestService& service, const Session& session, const std::string&) {
         // Names neither the draft nor the message it answers. The server has only the recipient
         // and the subject, here "Re: Tilbud på ny hjemmeside", to find which draft has become
         // obsolete.
         const auto result = service.post("/api/emails/send",
                                           {{"to", kQuestion.fromEmail}, {"subject", "Re: " + kQuestion.subject},
                                            {"body", "Hej Lene,\n\nDet sender jeg i morgen.\n\nAnna"}},
                                           session.headers());
         EXPECT_EQ(result->status, 201);
       }},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case needs a fresh account: kQuestion is never prepared again once its draft has been
    // cleared, so a shared account would have no draft for the second case.
    const auto session = service_.signUp();
    arrive(session, {kQuestion});
    const auto drafts = draftsByEmail(session);
    ASSERT_EQ(drafts.size(), 1u);
    const auto emailId = drafts.begin()->first;
    test.clear(service_, session, drafts.begin()->second["id"]);

    EXPECT_TRUE(draftsByEmail(session).empty());
    // The message itself must survive the clearing; only its draft disappears.
    const auto email = get("/emails/" + emailId, session);
    EXPECT_EQ(email["has_draft"], false);
    EXPECT_FALSE(email.contains("draft"));

    // The same mail arrives again with no draft waiting. The preparation therefore has to remember
    // that it already wrote one, rather than just look for an existing draft.
    arrive(session, {kQuestion});
    EXPECT_TRUE(draftsByEmail(session).empty());
    EXPECT_EQ(get("/emails/" + emailId, session)["has_draft"], false);
  }
}

// The user's own draft is theirs: an answer retires only what the assistant wrote, and no
// prepared draft is written over it.
TEST_F(PreparedDrafts, TheUsersOwnDraftIsNeitherReplacedNorRetired) {
  // Imports without preparing, unlike arrive, so that the user's draft is in place before the
  // assistant gets its turn.
  importMessages(user_, {kQuestion});
  const auto emailId = idOf(user_, kQuestion.id);
  const auto own = service_.post("/api/emails/" + emailId + "/create-draft", {{"reply_text", "Mit eget svar"}},
                                 user_.headers());
  ASSERT_EQ(own->status, 201);
  drafts::prepareReplyDrafts(service_.app().database(), now_, {user_.tenantId, user_.userId, {}});
  auto drafts = draftsByEmail(user_);
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts.at(emailId)["reply_text"], "Mit eget svar");

  // The same composer answer that clears a prepared draft in the test above. Here the draft must
  // stay, because the user wrote it.
  ASSERT_EQ(service_.post("/api/emails/send",
                          {{"to", kQuestion.fromEmail}, {"subject", "Re: " + kQuestion.subject}, {"body", "Svar sendt"}},
                          user_.headers())->status, 201);
  drafts = draftsByEmail(user_);
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts.at(emailId)["reply_text"], "Mit eget svar");
  EXPECT_EQ(get("/emails/" + emailId, user_)["has_draft"], true);
}

TEST_F(PreparedDrafts, AnotherAccountNeitherSeesNorReachesThem) {
  arrive(user_, {kQuestion});
  const auto mine = draftsByEmail(user_);
  ASSERT_EQ(mine.size(), 1u);
  const auto draftId = mine.begin()->second["id"].get<std::string>();

  // The second account receives mail that earns no draft, so its list must be empty and anything
  // in it would belong to the first account.
  const auto other = service_.signUp();
  arrive(other, {kThanks});
  EXPECT_TRUE(draftsByEmail(other).empty());
  // Covers reading, sending and giving feedback, plus the message behind the draft. The answer is
  // 404, the same as for something that does not exist. The final count shows that the refused
  // send and feedback left the draft waiting.
  for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
           {"GET", "/drafts/" + draftId}, {"POST", "/drafts/" + draftId + "/send"}, {"POST", "/drafts/" + draftId + "/feedback"},
           {"GET", "/emails/" + mine.begin()->first}}) {
    EXPECT_EQ(status(method, path, other), 404) << method << " " << path;
  }
  // Still there for the owner.
  EXPECT_EQ(draftsByEmail(user_).size(), 1u);
}

// Discards progress, since the sync requires a reporter while the test looks only at the stored
// result.
class QuietReporter : public integrations::SyncReporter {
 public:
  void report(const integrations::SyncProgress&) override {}
};

// The real arrival: a full sync of the demo mailbox prepares the drafts, and a second sync none.
TEST_F(PreparedDrafts, AFullSyncPreparesThemOnceForUnansweredMailToRespondTo) {
  const integrations::IntegrationKey key{user_.tenantId, user_.userId, "outlook"};
  // The connection is committed before the sync starts, and the sync is then given the same key.
  service_.app().database().transaction([&](Connection& connection) {
    integrations::IntegrationStore::connect(connection, key, user_.email, now_);
  });
  QuietReporter reporter;
  ServiceContext& context = service_.app().context();
  // The drafts are read as soon as this returns, so the sync must have finished preparing them by
  // then.
  integrations::runFullSync(context, key, reporter);

  const auto drafts = draftsByEmail(user_);
  // A lower bound, so the exact contents of the demo mailbox do not matter. It also keeps the loop
  // below from passing with nothing to check.
  EXPECT_GE(drafts.size(), 3u);
  for (const auto& [emailId, draft] : drafts) {
    const auto email = get("/emails/" + emailId, user_);
    SCOPED_TRACE(email["subject"].get<std::string>());
    const auto& labels = email["labels"];
    // Checked from the draft's side: whatever got a draft must carry this label, be unanswered and
    // be incoming. Labelled mail without a draft is not ruled out here.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "To respond"), labels.end());
    EXPECT_EQ(email["is_replied"], false);
    EXPECT_EQ(email["direction"], "incoming");
  }
  integrations::runFullSync(context, key, reporter);
  EXPECT_EQ(draftsByEmail(user_).size(), drafts.size());
}

}  // namespace
}  // namespace norva::testing
