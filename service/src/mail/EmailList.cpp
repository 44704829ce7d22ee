/*
 * Answers one page of a user's folder as JSON. The statement is put together from fixed pieces
 * according to the options, and the values are then bound in the order in which those pieces were
 * added. Each row becomes a record through readEmail, which relies on emailColumns standing first
 * in the select.
 */
#include "mail/EmailList.h"

#include "db/Connection.h"
#include "mail/EmailRecords.h"
#include "mail/SearchTerms.h"

namespace norva::mail {

namespace {

// Labels compare without regard to case, so "marketing" hides "Marketing".
constexpr const char* withoutLabels =
    " AND NOT EXISTS (SELECT 1 FROM email_labels l WHERE l.email_seq = e.seq AND lower(l.label) IN "
    "(SELECT lower(value) FROM json_each(?)))";
// The label list travels as one JSON array in a single parameter, so the SQL stays the same for
// two labels or twenty.
constexpr const char* withAnyLabel =
    " AND EXISTS (SELECT 1 FROM email_labels l WHERE l.email_seq = e.seq AND lower(l.label) IN "
    "(SELECT lower(value) FROM json_each(?)))";
constexpr const char* matchingWords =
    " AND e.seq IN (SELECT rowid FROM email_search WHERE email_search MATCH ?)";

// Ties break in the direction of the sort, so each order walks one index from one end.
std::string orderBy(const EmailListQuery& query) {
  // Sorting by priority, descending, with unread first gives "e.is_read ASC, e.priority_score
  // DESC, e.received_at DESC, e.seq DESC". Unread mail leads in both directions, and e.seq settles
  // mails received at the same moment, so pages do not shuffle them.
  const std::string direction = query.ascending ? " ASC" : " DESC";
  std::string order = query.unreadFirst ? "e.is_read ASC, " : "";
  switch (query.sortBy) {
    case SortBy::priority:
      order += "e.priority_score" + direction + ", ";
      break;
    case SortBy::sender:
      order += "e.sender_sort" + direction + ", ";
      break;
    case SortBy::date:
      break;
  }
  return order + "e.received_at" + direction + ", e.seq" + direction;
}

}  // namespace

nlohmann::json listEmails(Connection& connection, const Identity& identity, const EmailListQuery& query) {
  const std::string words = allWordsExpression(query.search);
  std::string sql = std::string("SELECT ") + emailColumns +
                    " FROM emails e WHERE e.user_id = ? AND e.tenant_id = ? AND e.folder = ?";
  if (!query.excludeLabels.empty()) sql += withoutLabels;
  if (!query.tags.empty()) sql += withAnyLabel;
  if (!query.search.empty()) sql += matchingWords;
  sql += " ORDER BY " + orderBy(query) + " LIMIT ? OFFSET ?";

  nlohmann::json emails = nlohmann::json::array();
  // A search text without a single word matches nothing.
  if (!query.search.empty() && words.empty()) return emails;

  auto rows = connection.query(sql);
  // Placeholders are filled by position: these conditions must match the ones above, in the same
  // order, or later values land in the wrong place.
  rows.bind(identity.userId).bind(identity.tenantId).bind(query.folder);
  if (!query.excludeLabels.empty()) rows.bind(nlohmann::json(query.excludeLabels).dump());
  if (!query.tags.empty()) rows.bind(nlohmann::json(query.tags).dump());
  if (!query.search.empty()) rows.bind(words);
  // Pages count from 1: page 3 with a limit of 20 skips 40 rows.
  rows.bind(query.limit).bind((query.page - 1) * query.limit);
  while (rows.step()) emails.push_back(readEmail(rows, EmailShape::list, query.language, query.includeSnippet));
  return emails;
}

}  // namespace norva::mail
