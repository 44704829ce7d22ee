// The texts the service writes for the UI follow the request's X-Language: message summaries,
// thread summaries and sync steps, with Danish for a missing or unknown language.
#include <gtest/gtest.h>

#include <string>

#include "integrations/SyncTexts.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

// Adds a request with a chosen X-Language to the mail fixture, so one signed-in user can ask for
// the same mail in several languages.
class ServiceTexts : public MailTest {
 protected:
  // Fetches path with the user's own headers. A failed request is reported here and gives a null
  // JSON value, whose size is 0, so the size check in the test stops before anything is indexed.
  nlohmann::json getIn(const std::string& path, const char* language) {
    auto headers = user_.headers();
    // A null language sends no header at all, which is a different case from an unknown code such
    // as "xx".
    if (language != nullptr) headers.emplace("X-Language", language);
    const auto result = service_.get("/api" + path, headers);
    EXPECT_TRUE(result && result->status == 200) << path;
    return result && result->status == 200 ? json(result) : nlohmann::json();
  }
};

TEST_F(ServiceTexts, SummariesAndThreadSummariesAreWrittenInTheRequestLanguage) {
  auto question = demoMessage({"m1", "Påskemenu", "Hej Anna\n\nKan du lægge påskemenuen på forsiden?\n\nMvh Lene",
                               "Lene Holm", "lene@bageriet.dk", 3},
                              now_);
  // The answer is filed as sent, so it counts in the thread but stays out of the inbox list.
  auto answer = demoMessage({"m2", "SV: Påskemenu", "Hej Lene\n\nDen er lagt op nu.\n\nAnna", kMailOwner.name,
                             kMailOwner.email, 2, "sent"},
                            now_);
  answer.to = {{"Lene Holm", "lene@bageriet.dk"}};
  // Ties the answer to the question. The thread texts below expect 2 messages, so the two must end
  // up in one thread.
  answer.in_reply_to = question.internet_message_id;
  importFor(user_, {question, answer});
  struct Case {
    const char* language;
    const char* summary;  // of Lene's question
    const char* thread;   // the thread summary's opening
  };
  // The names and the subject stay as they are; the sentence around them and the quotation marks
  // change with the language.
  const std::vector<Case> cases{
      {nullptr, "Lene Holm spørger om »Påskemenu«", "2 beskeder mellem Lene Holm og dig."},
      {"xx", "Lene Holm spørger om »Påskemenu«", "2 beskeder mellem Lene Holm og dig."},
      {"en", "Lene Holm asks about “Påskemenu”", "2 messages between Lene Holm and you."},
      {"no", "Lene Holm spør om «Påskemenu»", "2 meldinger mellom Lene Holm og deg."},
      {"sv", "Lene Holm frågar om ”Påskemenu”", "2 meddelanden mellan Lene Holm och dig."},
      {"de", "Lene Holm fragt zum Thema „Påskemenu“", "2 Nachrichten zwischen Lene Holm und Ihnen."},
  };
  // The id is looked up once, without a chosen language, and reused for all cases: the mail is
  // imported a single time and only the request differs.
  const auto inbox = get("/emails?folder=inbox", user_);
  ASSERT_EQ(inbox.size(), 1u);
  const std::string id = inbox[0]["id"];
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.language == nullptr ? "no header" : testCase.language);
    const auto list = getIn("/emails?folder=inbox", testCase.language);
    ASSERT_EQ(list.size(), 1u);
    // rfind from position 0 can match only at the start, so this is a "starts with" check and
    // whatever follows the opening is left open.
    EXPECT_EQ(list[0]["summary"].get<std::string>().rfind(testCase.summary, 0), 0u) << list[0]["summary"];
    // The single message must carry the same summary as the list, word for word.
    EXPECT_EQ(getIn("/emails/" + id, testCase.language)["summary"], list[0]["summary"]);
    const auto thread = getIn("/emails/" + id + "/thread", testCase.language);
    EXPECT_EQ(thread["thread_summary"].get<std::string>().rfind(testCase.thread, 0), 0u) << thread["thread_summary"];
  }
}

TEST(SyncTexts, StepsAndErrorsReadInTheAskedLanguageAndUnknownErrorsPassThrough) {
  // A step holds an id and named numbers, not text. The sentence is made when it is asked for, so
  // one step can be read in several languages.
  const integrations::SyncStep counted{integrations::syncStep::counted, {{"count", 412}, {"sent", 37}}};
  EXPECT_EQ(integrations::syncStepText(counted, "sv"), "412 mejl, 37 skrivna av dig");
  EXPECT_EQ(integrations::syncStepText(counted, "xx"), "412 mails, 37 skrevet af dig");
  // done and total fill the two places in the text: 200 and 412 give "200 von 412".
  const integrations::SyncStep saving{integrations::syncStep::saving, {{"done", 200}, {"total", 412}}};
  EXPECT_EQ(integrations::syncStepText(saving, "de"), "E-Mails werden gespeichert (200 von 412)");
  EXPECT_EQ(integrations::syncStepText({integrations::syncStep::classifying, {}}, "en"), "Classifying emails");
  // A step with no id, as before a sync has reported anything, reads as empty text.
  EXPECT_EQ(integrations::syncStepText({}, "en"), "");
  EXPECT_EQ(integrations::syncErrorText(integrations::syncError::mailboxDisconnected, "no"),
            "Postkassen er ikke lenger tilkoblet.");
  // Errors stored before they were ids, or written by a provider, are shown as they are.
  EXPECT_EQ(integrations::syncErrorText("The sync failed.", "de"), "The sync failed.");
}

}  // namespace
}  // namespace norva::testing
