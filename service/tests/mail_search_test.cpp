// The three searches: the list's `q`, the AI search ranked by the full-text index, and the
// mailbox search for context e-mails.
#include <gtest/gtest.h>

#include <algorithm>

#include "mail_fixture.h"

namespace norva::testing {
namespace {

std::vector<std::string> idsOf(const nlohmann::json& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row["id"]);
  return ids;
}

std::string idOf(const nlohmann::json& rows, const std::string& subject) {
  for (const auto& row : rows) {
    if (row["subject"] == subject) return row["id"];
  }
  return "";
}

class MailSearch : public MailTest {
 protected:
  void SetUp() override {
    importMessages(user_, {
        // Words of the query many times over, in a long subject and the body.
        {"loud", "Tilbud tilbud: nyt website, nyt website-tilbud og tilbud på tilbud",
         "Tilbud på nyt website. Vores tilbud på nyt website er det bedste tilbud på et nyt website.", "Bo Ravn",
         "bo@reklame.dk", 1},
        {"exact", "Tilbud på nyt website", "Hej Anna, kan du sende prisen?", "Lene Holm", "lene@bageriet.dk", 30},
        {"body", "Spørgsmål", "Vi overvejer et nyt website og vil gerne have et tilbud.\n\nVi holder til på Bornholm.", "Karin Lund",
         "karin@lund.dk", 5},
        {"other", "Faktura 1042", "Betaling af faktura 1042 forfalder fredag.", "Økonomi", "faktura@leverandor.dk", 2},
        {"sent", "Re: Faktura 1042", "Tak, den er betalt.", kMailOwner.name, kMailOwner.email, 1, "sent"},
        {"trashed", "Faktura 999", "Gammel faktura.", "Økonomi", "faktura@leverandor.dk", 3, "trash"},
    });
  }

  nlohmann::json smart(const std::string& query, const Session& session, const std::string& language = "da") {
    auto headers = session.headers();
    headers.emplace("X-Language", language);
    const auto result = service_.get("/api/emails/smart-search?q=" + query + "&limit=20", headers);
    EXPECT_EQ(result->status, 200) << result->body;
    return json(result)["results"];
  }
};

TEST_F(MailSearch, AISearchRanksAnExactSubjectMatchFirst) {
  const auto results = smart("Tilbud%20p%C3%A5%20nyt%20website", user_);
  ASSERT_GE(results.size(), 3u);
  EXPECT_EQ(results[0]["subject"], "Tilbud på nyt website");
  EXPECT_EQ(results[0]["match_reason"], "Emnet er præcis det, du søgte efter");
  // Subject words weigh more than body words.
  const auto ids = idsOf(results);
  const auto loud = std::find(ids.begin(), ids.end(), idOf(results, "Tilbud tilbud: nyt website, nyt website-tilbud og tilbud på tilbud"));
  const auto body = std::find(ids.begin(), ids.end(), idOf(results, "Spørgsmål"));
  ASSERT_NE(body, ids.end());
  EXPECT_LT(loud, body);
  for (const auto& row : results) {
    for (const char* field : {"id", "subject", "from_email", "from_name", "received_at", "is_read", "has_draft",
                              "is_replied", "priority_level", "labels", "summary", "match_reason", "thread_id"}) {
      EXPECT_TRUE(row.contains(field)) << field;
    }
  }
}

TEST_F(MailSearch, MatchReasonsNameWhereTheWordsWereFoundInTheUILanguage) {
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases{
      {"faktura", "da", "Faktura 1042", "Emnet nævner \"faktura\""},
      {"faktura", "en", "Faktura 1042", "Subject mentions \"faktura\""},
      {"karin", "da", "Spørgsmål", "Afsenderen matcher \"karin\""},
      {"bornholm", "de", "Spørgsmål", "Text erwähnt \"bornholm\""},
      {"bornh", "sv", "Spørgsmål", "Texten nämner \"bornh\""},
  };
  for (const auto& [query, language, subject, reason] : cases) {
    const auto results = smart(query, user_, language);
    const auto found = std::find_if(results.begin(), results.end(), [&](const auto& row) { return row["subject"] == subject; });
    ASSERT_NE(found, results.end()) << query;
    EXPECT_EQ((*found)["match_reason"], reason) << query << " " << language;
  }
}

TEST_F(MailSearch, TypedSyntaxIsTakenAsWordsAndTheTrashIsLeftOut) {
  for (const char* query : {"%22faktura", "faktura*", "NEAR(faktura", "-faktura", "subject:faktura", "faktura)%20OR",
                            "%27%3B%20DROP%20TABLE%20emails"}) {
    const auto result = service_.get(std::string("/api/emails/smart-search?q=") + query, user_.headers());
    EXPECT_EQ(result->status, 200) << query << ": " << result->body;
    const auto list = service_.get(std::string("/api/emails?folder=inbox&q=") + query, user_.headers());
    EXPECT_EQ(list->status, 200) << query << ": " << list->body;
  }
  for (const auto& row : smart("faktura", user_)) EXPECT_NE(row["subject"], "Faktura 999");
  EXPECT_EQ(smart("%20%20", user_), nlohmann::json::array());
  EXPECT_EQ(smart("%21%3F", user_), nlohmann::json::array());
}

TEST_F(MailSearch, TheListQueryNeedsEveryWordAsAPrefix) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"tilbud", {"Tilbud tilbud: nyt website, nyt website-tilbud og tilbud på tilbud", "Spørgsmål", "Tilbud på nyt website"}},
      {"tilb%20webs", {"Tilbud tilbud: nyt website, nyt website-tilbud og tilbud på tilbud", "Spørgsmål", "Tilbud på nyt website"}},
      {"tilbud%20pris", {"Tilbud på nyt website"}},
      {"%C3%B8konomi", {"Faktura 1042"}},
      {"tilbud%20faktura", {}},
      {"...", {}},
  };
  for (const auto& [query, subjects] : cases) {
    const auto rows = get("/emails?page=1&limit=50&folder=inbox&q=" + query, user_);
    std::vector<std::string> found;
    for (const auto& row : rows) found.push_back(row["subject"]);
    EXPECT_EQ(found, subjects) << query;
  }
}

TEST_F(MailSearch, MailboxSearchCoversSentMailWithAPlainPreview) {
  const auto results = get("/emails/search-mailbox?q=faktura%201042&max_results=50", user_)["results"];
  std::vector<std::string> subjects;
  for (const auto& row : results) subjects.push_back(row["subject"]);
  EXPECT_EQ(subjects, (std::vector<std::string>{"Re: Faktura 1042", "Faktura 1042"}));
  EXPECT_EQ(results[1]["body_preview"], "Betaling af faktura 1042 forfalder fredag.");
}

TEST_F(MailSearch, ASearchNeverReachesAnotherUsersMail) {
  auto other = service_.signUp();
  importMessages(other, {{"mine", "Faktura 777", "Hemmelig faktura.", "Økonomi", "faktura@leverandor.dk", 1}});
  for (const auto& row : smart("faktura", user_)) EXPECT_NE(row["subject"], "Faktura 777");
  const auto mailbox = get("/emails/search-mailbox?q=faktura", user_);
  ASSERT_FALSE(mailbox["results"].empty());
  for (const auto& row : mailbox["results"]) EXPECT_NE(row["subject"], "Faktura 777");
  EXPECT_EQ(smart("faktura", other).size(), 1u);
}

}  // namespace
}  // namespace norva::testing
