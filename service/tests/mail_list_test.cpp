// GET /emails against a synced demo month: every filter, order and page checked row by row
// against the stored data.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "assistant/text_tools.h"
#include "db/Database.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

bool hasLabel(const nlohmann::json& email, const std::string& label) {
  const auto& labels = email["labels"];
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

class MailList : public MailTest {
 protected:
  void SetUp() override { importDemo(user_); }

  // Every row of the list, read with pages of 200.
  nlohmann::json all(const std::string& query) {
    nlohmann::json rows = nlohmann::json::array();
    for (int page = 1;; ++page) {
      const auto answer = get("/emails?page=" + std::to_string(page) + "&limit=200" + query, user_);
      for (const auto& row : answer) rows.push_back(row);
      if (answer.size() < 200) return rows;
    }
  }

  std::int64_t storedCount(const std::string& where) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT COUNT(*) FROM emails WHERE user_id = ? AND " + where);
      row.bind(user_.userId).step();
      return row.integer(0);
    });
  }
};

struct ListCase {
  const char* name;
  std::string query;
  // What the stored rows that must come back satisfy (a WHERE clause on `emails`).
  std::string storedWhere;
  std::function<bool(const nlohmann::json&)> rowHolds;
  // True when `earlier` may stand before `later`.
  std::function<bool(const nlohmann::json& earlier, const nlohmann::json& later)> ordered;
};

bool newerFirst(const nlohmann::json& earlier, const nlohmann::json& later) {
  return earlier["received_at"] >= later["received_at"];
}

std::string senderKey(const nlohmann::json& email) {
  const std::string name = email["from_name"];
  return assistant::toLower(assistant::trim(name.empty() ? email["from_email"].get<std::string>() : name));
}

const std::string junkLabels = "'Marketing','Newsletter','Spam','Phishing'";

TEST_F(MailList, FiltersAndOrdersMatchTheStoredRows) {
  const std::vector<ListCase> cases{
      {"inbox by date", "&folder=inbox", "folder = 'inbox'",
       [](const auto& row) { return row["folder"] == "inbox"; }, newerFirst},
      {"the default filters hide the four junk labels",
       "&folder=inbox&exclude_labels=Marketing,Newsletter,Spam,Phishing",
       "folder = 'inbox' AND NOT EXISTS (SELECT 1 FROM json_each(labels) WHERE value IN (" + junkLabels + "))",
       [](const auto& row) {
         return !hasLabel(row, "Marketing") && !hasLabel(row, "Newsletter") && !hasLabel(row, "Spam") &&
                !hasLabel(row, "Phishing");
       },
       newerFirst},
      {"labels compare without case", "&folder=inbox&exclude_labels=%20marketing%20,,SPAM",
       "folder = 'inbox' AND NOT EXISTS (SELECT 1 FROM json_each(labels) WHERE value IN ('Marketing','Spam'))",
       [](const auto& row) { return !hasLabel(row, "Marketing") && !hasLabel(row, "Spam"); }, newerFirst},
      {"tags keep mail with any of them", "&folder=inbox&tags=Invoice,Meeting",
       "folder = 'inbox' AND EXISTS (SELECT 1 FROM json_each(labels) WHERE value IN ('Invoice','Meeting'))",
       [](const auto& row) { return hasLabel(row, "Invoice") || hasLabel(row, "Meeting"); }, newerFirst},
      {"sent folder", "&folder=sent", "folder = 'sent'",
       [](const auto& row) { return row["direction"] == "outgoing" && row["is_read"] == true; }, newerFirst},
      {"oldest first", "&folder=inbox&sort_order=asc", "folder = 'inbox'", nullptr,
       [](const auto& earlier, const auto& later) { return earlier["received_at"] <= later["received_at"]; }},
      {"highest priority first", "&folder=inbox&sort_by=priority&sort_order=desc", "folder = 'inbox'", nullptr,
       [](const auto& earlier, const auto& later) {
         return earlier["priority_score"] > later["priority_score"] ||
                (earlier["priority_score"] == later["priority_score"] && newerFirst(earlier, later));
       }},
      {"lowest priority first", "&folder=inbox&sort_by=priority&sort_order=asc", "folder = 'inbox'", nullptr,
       [](const auto& earlier, const auto& later) { return earlier["priority_score"] <= later["priority_score"]; }},
      {"sender A to Z", "&folder=inbox&sort_by=sender&sort_order=asc", "folder = 'inbox'", nullptr,
       [](const auto& earlier, const auto& later) { return senderKey(earlier) <= senderKey(later); }},
      {"unread first, then newest", "&folder=inbox&unread_first=true", "folder = 'inbox'", nullptr,
       [](const auto& earlier, const auto& later) {
         if (earlier["is_read"] != later["is_read"]) return earlier["is_read"] == false;
         return newerFirst(earlier, later);
       }},
      {"junk folder with unread first and priority", "&folder=junk&unread_first=true&sort_by=priority",
       "folder = 'junk'", [](const auto& row) { return row["folder"] == "junk"; }, nullptr},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    const auto rows = all(entry.query);
    const auto expected = storedCount(entry.storedWhere);
    ASSERT_GT(expected, 0) << "the demo month has rows for this case";
    EXPECT_EQ(static_cast<std::int64_t>(rows.size()), expected);
    std::set<std::string> ids;
    for (std::size_t index = 0; index < rows.size(); ++index) {
      const auto& row = rows[index];
      EXPECT_TRUE(ids.insert(row["id"].get<std::string>()).second) << "duplicate " << row["id"];
      if (entry.rowHolds) {
        EXPECT_TRUE(entry.rowHolds(row)) << row.dump();
      }
      if (entry.ordered && index > 0) {
        EXPECT_TRUE(entry.ordered(rows[index - 1], row)) << rows[index - 1]["id"] << " before " << row["id"];
      }
    }
  }
}

TEST_F(MailList, PagesFollowEachOtherWithoutGapsOrRepeats) {
  const std::string filters = "&folder=inbox&exclude_labels=Marketing,Newsletter,Spam,Phishing";
  const auto whole = get("/emails?page=1&limit=60" + filters, user_);
  ASSERT_EQ(whole.size(), 60u);
  nlohmann::json paged = nlohmann::json::array();
  for (int page = 1; page <= 3; ++page) {
    const auto answer = get("/emails?page=" + std::to_string(page) + "&limit=20" + filters, user_);
    ASSERT_EQ(answer.size(), 20u);
    for (const auto& row : answer) paged.push_back(row);
  }
  EXPECT_EQ(paged, whole);
  EXPECT_EQ(get("/emails?page=1000&limit=50" + filters, user_), nlohmann::json::array());
}

TEST_F(MailList, ARowCarriesTheFieldsTheInboxReads) {
  const auto rows = get("/emails?page=1&limit=50&include_snippet=true&folder=inbox", user_);
  ASSERT_EQ(rows.size(), 50u);
  for (const auto& row : rows) {
    for (const char* field : {"id", "thread_id", "thread_count", "subject", "from_email", "from_name", "to_email",
                              "snippet", "summary", "received_at", "is_read", "has_draft", "is_replied",
                              "priority_level", "priority_score", "labels", "provider", "last_message_direction"}) {
      EXPECT_TRUE(row.contains(field)) << field;
    }
    EXPECT_FALSE(row.contains("body_html")) << "lists leave the bodies out";
    EXPECT_EQ(row["provider"], "outlook");
    EXPECT_NE(row["summary"], "");
  }
  // Without include_snippet the snippet stays out.
  EXPECT_FALSE(get("/emails?page=1&limit=5&folder=inbox", user_)[0].contains("snippet"));
}

TEST_F(MailList, RefusesQueriesItCannotAnswer) {
  const std::vector<std::pair<std::string, int>> cases{
      {"page=0", 422},           {"limit=0", 422},       {"limit=201", 422},
      {"page=x", 422},           {"sort_by=size", 422},  {"sort_order=up", 422},
      {"unread_first=maybe", 422}, {"folder=no-such-folder", 404},
  };
  for (const auto& [query, expected] : cases) {
    EXPECT_EQ(status("GET", "/emails?" + query, user_), expected) << query;
  }
}

}  // namespace
}  // namespace norva::testing
