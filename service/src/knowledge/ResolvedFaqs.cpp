/*
 * Lists mails whose draft used the FAQ tool, with two queries over the same tables and filter:
 * first a count of all matches, then the rows up to the limit. Both are put together from the same
 * SQL fragments, so the total and the list follow one rule. The placeholders are positional, so
 * values must be bound in the order in which the fragments stand in the statement.
 */
#include "knowledge/ResolvedFaqs.h"

#include <chrono>

#include "core/Time.h"
#include "db/Connection.h"
#include "knowledge/KnowledgeStore.h"

namespace norva::knowledge {

namespace {

constexpr const char* draftsWithMail = "FROM email_drafts d JOIN emails e ON e.seq = d.email_seq ";
// A draft counts while it waits or after it was sent; a thrown-away one answered nothing.
constexpr const char* resolvedOnly =
    "WHERE d.user_id = ? AND d.tenant_id = ? AND json_extract(d.metadata, '$.faq_tool_used') = 1 "
    "AND d.status IN ('draft', 'sent') AND d.updated_at >= ? AND (? IS NULL OR d.status = ?) ";

}  // namespace

nlohmann::json resolvedFaqEmails(Connection& connection, const Identity& identity, const ResolvedFilter& filter,
                                 TimePoint now) {
  const auto since = formatIsoTime(now - std::chrono::hours(24) * filter.days);
  // The status is bound twice because the filter tests it twice: with NULL the first test lets
  // both "draft" and "sent" through, otherwise the second must match.
  const auto bindFilter = [&](Query& query) -> Query& {
    return query.bind(identity.userId).bind(identity.tenantId).bind(since).bind(filter.status).bind(filter.status);
  };
  auto count = connection.query(std::string("SELECT COUNT(*) ") + draftsWithMail + resolvedOnly);
  bindFilter(count).step();
  const auto total = count.integer(0);

  // The template is named only when the caller may see it: the id in a draft's metadata came
  // from the client.
  auto rows = connection.query(
      std::string("SELECT e.id, e.subject, e.from_email, e.received_at, d.updated_at, d.id, d.status, "
                  "d.confidence_score, f.id, f.question, f.category ") +
      draftsWithMail + "LEFT JOIN faq_templates f ON f.id = json_extract(d.metadata, '$.faq_template_id') AND " +
      faqVisibleToCaller + " " + resolvedOnly + "ORDER BY d.updated_at DESC, d.rowid DESC LIMIT ?");
  // The visibility placeholders stand in the JOIN, ahead of those in the WHERE, so they are bound
  // first and the limit last.
  bindVisible(rows, identity);
  bindFilter(rows).bind(filter.limit);
  nlohmann::json emails = nlohmann::json::array();
  while (rows.step()) {
    nlohmann::json faq = nullptr;
    // The left join leaves the template columns NULL when the template is gone or hidden from the
    // caller; the mail is still listed, with "faq" as null.
    if (!rows.isNull(8)) {
      faq = {{"id", rows.text(8)},
             {"question", rows.text(9)},
             {"category", rows.isNull(10) ? nlohmann::json(nullptr) : nlohmann::json(rows.text(10))}};
    }
    emails.push_back({{"email_id", rows.text(0)},
                      {"subject", rows.text(1)},
                      {"from_email", rows.text(2)},
                      {"received_at", rows.text(3)},
                      {"resolved_at", rows.text(4)},
                      {"draft_id", rows.text(5)},
                      {"draft_status", rows.text(6)},
                      {"confidence_score", rows.real(7)},
                      {"faq", std::move(faq)}});
  }
  return {{"total", total}, {"emails", std::move(emails)}};
}

}  // namespace norva::knowledge
