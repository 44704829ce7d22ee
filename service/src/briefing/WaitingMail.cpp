/*
 * Finds the mail that still needs the user's answer with a single query, then shapes each row into
 * a record with its body, waiting time and newest open draft. The query does all the selecting and
 * the limiting; the loop only converts. Column numbers from 24 up rest on the width of the shared
 * e-mail column list, so the two must change together.
 */
#include "briefing/WaitingMail.h"

#include <chrono>
#include <cmath>

#include "assistant/email_text.h"
#include "assistant/html_text.h"
#include "briefing/HandledMarks.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "mail/EmailRecords.h"
#include "mail/Timestamps.h"

namespace norva::briefing {

namespace {

// Columns after the list's own: 24 body_text, 25 body_html, 26 the waiting draft's id, 27 its metadata.
constexpr const char* waitingQuery =
    " , e.body_text, e.body_html, d.id, d.metadata FROM emails e "
    "LEFT JOIN email_drafts d ON d.id = (SELECT id FROM email_drafts WHERE email_seq = e.seq AND status = 'draft' "
    "ORDER BY created_at DESC, rowid DESC LIMIT 1) "
    "WHERE e.user_id = ? AND e.tenant_id = ? AND e.folder = 'inbox' AND e.direction = 'incoming' "
    "AND e.is_replied = 0 AND e.last_message_direction = 'incoming' AND e.received_at <= ? AND e.received_at >= ? "
    "AND EXISTS (SELECT 1 FROM email_labels l WHERE l.email_seq = e.seq AND l.label = ?) "
    "AND NOT EXISTS (SELECT 1 FROM emails o WHERE o.user_id = e.user_id AND o.thread_id = e.thread_id "
    "AND o.received_at > ? AND o.folder NOT IN ('trash', 'junk')) "
    "AND NOT EXISTS (SELECT 1 FROM handled_emails h WHERE h.user_id = e.user_id AND h.email_id = e.id "
    "AND h.action_type = 'handled' AND h.created_at >= ?) "
    "ORDER BY e.received_at DESC, e.seq DESC LIMIT ?";

}  // namespace

std::vector<WaitingEmail> waitingEmails(Connection& connection, const Identity& identity, TimePoint now,
                                        int thresholdHours, const std::string& language, int limit) {
  // The cutoff is used twice: the message must be at least this old, and nothing in its thread may
  // be newer. With 24 hours at noon on Tuesday, a message from Monday 09:00 drops out if another
  // came at 15:00.
  const auto cutoff = formatIsoTime(now - std::chrono::hours(thresholdHours));
  auto rows = connection.query(std::string("SELECT ") + mail::emailColumns + waitingQuery);
  // The values follow the order of the placeholders in the query, which is why the cutoff appears
  // twice.
  rows.bind(identity.userId)
      .bind(identity.tenantId)
      .bind(cutoff)
      .bind(formatIsoTime(now - std::chrono::hours(24 * waitingWindowDays)))
      .bind(assistant::kLabelToRespond)
      .bind(cutoff)
      .bind(formatIsoTime(now - std::chrono::hours(markHours)))
      .bind(limit);
  std::vector<WaitingEmail> waiting;
  while (rows.step()) {
    WaitingEmail entry;
    entry.email = mail::readEmail(rows, mail::EmailShape::list, language);
    // Mail without a plain text body gets one made from its HTML.
    entry.email["body_text"] = rows.text(24).empty() ? assistant::htmlToText(rows.text(25)) : rows.text(24);
    // A time that cannot be parsed counts as now, which gives zero hours of waiting.
    const auto received = mail::parseIsoTime(rows.text(9)).value_or(now);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - received).count();
    // Tenths of an hour: 100 minutes / 6 is 16.67, rounded to 17, giving 1.7 hours.
    entry.hoursWaiting = std::round(static_cast<double>(minutes) / 6.0) / 10.0;
    entry.draftId = rows.optionalText(26);
    // Stays an empty object when there is no draft, or when its metadata is broken JSON or not an
    // object, so callers can look up flags without checking first.
    entry.draftFlags = nlohmann::json::object();
    if (const auto metadata = rows.optionalText(27)) {
      const auto parsed = nlohmann::json::parse(*metadata, nullptr, false);
      if (parsed.is_object()) entry.draftFlags = parsed;
    }
    waiting.push_back(std::move(entry));
  }
  return waiting;
}

}  // namespace norva::briefing
