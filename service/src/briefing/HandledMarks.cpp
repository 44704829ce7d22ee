/*
 * Keeps the user's marks on e-mails in one table, with one row per user, e-mail and type. Writing,
 * listing and removing all filter on the caller's user and tenant, so an id that belongs to
 * someone else simply matches nothing.
 */
#include "briefing/HandledMarks.h"

#include "core/Time.h"
#include "db/Connection.h"

namespace norva::briefing {

bool isMarkType(const std::string& type) { return type == "handled" || type == "dismissed"; }

// The INSERT takes its rows from the caller's own e-mails, so an unknown id adds no row and raises
// no error. Renewing a mark replaces its data too: without `data` the old value becomes NULL.
int markEmails(Connection& connection, const Identity& identity, const std::vector<std::string>& emailIds,
               const std::string& type, const std::optional<nlohmann::json>& data, TimePoint now) {
  int marked = 0;
  // One stamp serves the whole batch, so its marks tie on time and are listed by id.
  const auto stamp = formatIsoTime(now);
  for (const auto& id : emailIds) {
    connection
        .query("INSERT INTO handled_emails (user_id, tenant_id, email_id, action_type, action_data, created_at) "
               "SELECT user_id, tenant_id, id, ?, ?, ? FROM emails WHERE id = ? AND user_id = ? AND tenant_id = ? "
               "ON CONFLICT (user_id, email_id, action_type) DO UPDATE SET action_data = excluded.action_data, "
               "created_at = excluded.created_at")
        .bind(type).bind(data ? std::optional<std::string>(data->dump()) : std::nullopt).bind(stamp)
        .bind(id).bind(identity.userId).bind(identity.tenantId).run();
    // A renewed mark counts just like a new one.
    marked += connection.changes();
  }
  return marked;
}

std::vector<std::string> markedSince(Connection& connection, const Identity& identity,
                                     const std::optional<std::string>& type, TimePoint since) {
  // An e-mail may carry both types; grouping returns its id once, placed by its latest mark.
  auto rows = connection.query(
      "SELECT email_id, MAX(created_at) AS at FROM handled_emails WHERE user_id = ? AND tenant_id = ? "
      "AND created_at >= ? AND (? IS NULL OR action_type = ?) GROUP BY email_id ORDER BY at DESC, email_id");
  // The type is bound twice, once for the NULL test that lets all types through and once for the
  // comparison.
  rows.bind(identity.userId).bind(identity.tenantId).bind(formatIsoTime(since)).bind(type).bind(type);
  std::vector<std::string> ids;
  while (rows.step()) ids.push_back(rows.text(0));
  return ids;
}

int unmark(Connection& connection, const Identity& identity, const std::string& emailId,
           const std::optional<std::string>& type) {
  connection
      .query("DELETE FROM handled_emails WHERE user_id = ? AND tenant_id = ? AND email_id = ? "
             "AND (? IS NULL OR action_type = ?)")
      .bind(identity.userId).bind(identity.tenantId).bind(emailId).bind(type).bind(type).run();
  return connection.changes();
}

}  // namespace norva::briefing
