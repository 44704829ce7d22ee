/*
 * Turns a span of the user's days into one JSON record by running three queries in turn on the
 * connection it is given. The first counts unread mail, the second walks the incoming inbox mail
 * and keeps what matters, and the third adds open tasks. Mail and tasks feed the same action list,
 * mail first, so the tasks get the room that is left. The lists are capped, while the counts cover
 * the whole span.
 */
#include "briefing/DailyOverview.h"

#include <chrono>

#include "assistant/email_text.h"
#include "briefing/BriefingTexts.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "tasks/TaskDue.h"

namespace norva::briefing {

nlohmann::json dailyOverview(Connection& connection, const Identity& identity, CivilDate first, CivilDate last,
                             const UserTimeZone& zone, const std::string& language) {
  // The span is half-open, from the start of the first day to the start of the day after the last,
  // both in the user's zone. For 1 March to 1 March that is midnight on the 1st up to, but not
  // including, midnight on the 2nd.
  const auto from = formatIsoTime(zone.startOf(first));
  const auto until = formatIsoTime(zone.startOf(std::chrono::sys_days(last) + std::chrono::days(1)));

  // Counts each unread message of the span, important or not, so it can be larger than the
  // important count.
  auto unread = connection.query(
      "SELECT COUNT(*) FROM emails WHERE user_id = ? AND tenant_id = ? AND folder = 'inbox' AND direction = 'incoming' "
      "AND is_read = 0 AND received_at >= ? AND received_at < ?");
  unread.bind(identity.userId).bind(identity.tenantId).bind(from).bind(until).step();
  const auto unreadCount = unread.integer(0);

  // Important: high priority, or a message that awaits an answer, or one from a customer with an
  // open deal. The reason names the strongest of these.
  auto rows = connection.query(
      "SELECT e.id, e.from_name, e.from_email, e.subject, e.priority_level, e.received_at, e.is_replied, "
      "EXISTS (SELECT 1 FROM email_labels l WHERE l.email_seq = e.seq AND l.label = ?), "
      "EXISTS (SELECT 1 FROM deal_emails de JOIN deals d ON d.id = de.deal_id WHERE de.email_id = e.id "
      "AND d.archived_at IS NULL AND d.stage NOT IN ('afsluttet', 'tabt')) "
      "FROM emails e WHERE e.user_id = ? AND e.tenant_id = ? AND e.folder = 'inbox' AND e.direction = 'incoming' "
      "AND e.received_at >= ? AND e.received_at < ? ORDER BY e.priority_score DESC, e.received_at DESC");
  // The label is bound first because its placeholder stands in the select list, ahead of those in
  // the WHERE clause.
  rows.bind(assistant::kLabelToRespond).bind(identity.userId).bind(identity.tenantId).bind(from).bind(until);
  nlohmann::json important = nlohmann::json::array();
  nlohmann::json actions = nlohmann::json::array();
  std::int64_t importantCount = 0;
  while (rows.step()) {
    const auto priority = rows.text(4);
    // A reply ends the waiting even though the label may still be on the message.
    const bool awaits = rows.boolean(7) && !rows.boolean(6);
    const bool dealMail = rows.boolean(8);
    if (priority != "high" && !awaits && !dealMail) continue;
    // Counted before the cap below: with 60 matches the count says 60 and the list holds the first
    // 50 by priority score.
    ++importantCount;
    const auto name = rows.text(1).empty() ? rows.text(2) : rows.text(1);
    const auto subject = rows.text(3);
    if (important.size() < 50) {
      // An unanswered message that is also high priority and tied to a deal gets the awaits-reply
      // reason; the deal is named only when neither of the others holds.
      const auto& reason = awaits ? texts::reasonAwaitsReply : priority == "high" ? texts::reasonHighPriority
                                                                                  : texts::reasonOpenDeal;
      important.push_back({{"id", rows.text(0)},
                           {"from", rows.text(1).empty() ? rows.text(2) : rows.text(1) + " <" + rows.text(2) + ">"},
                           {"subject", subject},
                           {"reason", inLanguage(reason, language)},
                           {"priority", priority},
                           {"received_at", rows.text(5)}});
    }
    // This cap is separate from the one above, so a message past the 50th important one can still
    // become an action. Low priority is raised to medium here; the important list keeps the stored
    // value.
    if (awaits && actions.size() < 50) {
      actions.push_back({{"description", textIn(texts::actionReply, language,
                                                {{"name", name},
                                                 {"subject", subject.empty() ? std::string(inLanguage(texts::noSubject, language))
                                                                             : subject}})},
                         {"priority", priority == "low" ? "medium" : priority},
                         {"email_id", rows.text(0)}});
    }
  }

  // Open tasks due by the last day of the span, overdue ones included.
  auto tasks = connection.query(
      "SELECT id, title, due_date, due_at, priority FROM tasks WHERE user_id = ? AND tenant_id = ? "
      "AND status = 'pending' AND deleted_at IS NULL AND archived_at IS NULL "
      "AND (due_date IS NOT NULL OR due_at IS NOT NULL) ORDER BY COALESCE(due_at, due_date)");
  tasks.bind(identity.userId).bind(identity.tenantId);
  // Mail takes at most 50 places, so at least 50 of the 100 remain for tasks; with 10 mail actions
  // there is room for 90.
  while (tasks.step() && actions.size() < 100) {
    // The due day depends on the user's zone, so it is compared here and not in the query. Tasks
    // without a usable day are skipped, as are those due after the span.
    const auto day = tasks::dueDay({tasks.optionalText(2), tasks.optionalText(3)}, zone);
    if (!day || *day > last) continue;
    actions.push_back({{"description", textIn(texts::actionTask, language, {{"title", tasks.text(1)}})},
                       {"priority", tasks.text(4)},
                       {"task_id", tasks.text(0)}});
  }
  return {{"unread_count", unreadCount},
          {"important_count", importantCount},
          {"important_emails", std::move(important)},
          {"action_items", std::move(actions)},
          {"start_date", formatCivilDate(first)},
          {"end_date", formatCivilDate(last)}};
}

}  // namespace norva::briefing
