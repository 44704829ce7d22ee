#include "sync_history/SyncHistoryStore.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"

namespace norva {

namespace {

std::optional<std::string> optionalTime(const std::optional<TimePoint>& time) {
  return time ? std::optional<std::string>(formatIsoTime(*time)) : std::nullopt;
}

}  // namespace

std::string SyncHistoryStore::record(Connection& connection, const std::string& tenantId, const std::string& userId,
                                     const SyncRecord& sync, TimePoint now) {
  const std::string id = newId();
  connection
      .query(
          "INSERT INTO sync_history (id, tenant_id, user_id, provider, integration_email, sync_status, "
          "sync_started_at, sync_completed_at, emails_analyzed, customers_found, deals_found, tasks_extracted, "
          "emails_created_new, customers_created_new, deals_created_new, tasks_created_new, "
          "tone_profile_created, tone_profile_id, insufficient_emails_for_tone_profile, "
          "industry_category_detected, industry_category_current, industry_category_previous, created_at) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id)
      .bind(tenantId)
      .bind(userId)
      .bind(sync.provider)
      .bind(sync.integrationEmail.empty() ? std::nullopt : std::optional<std::string>(sync.integrationEmail))
      .bind(sync.status)
      .bind(formatIsoTime(sync.startedAt))
      .bind(optionalTime(sync.completedAt))
      .bind(sync.emailsAnalyzed)
      .bind(sync.customersFound)
      .bind(sync.dealsFound)
      .bind(sync.tasksExtracted)
      .bind(sync.emailsCreatedNew)
      .bind(sync.customersCreatedNew)
      .bind(sync.dealsCreatedNew)
      .bind(sync.tasksCreatedNew)
      .bind(sync.toneProfileCreated)
      .bind(sync.toneProfileId)
      .bind(sync.insufficientEmailsForToneProfile)
      .bind(sync.industryCategoryDetected)
      .bind(sync.industryCategoryCurrent)
      .bind(sync.industryCategoryPrevious)
      .bind(formatIsoTime(now))
      .run();
  return id;
}

std::optional<nlohmann::json> SyncHistoryStore::latest(Connection& connection, const Identity& identity) {
  auto row = connection.query(
      "SELECT id, provider, integration_email, sync_status, sync_started_at, sync_completed_at, emails_analyzed, "
      "customers_found, deals_found, tasks_extracted, emails_created_new, customers_created_new, "
      "deals_created_new, tasks_created_new, tone_profile_created, tone_profile_id, "
      "insufficient_emails_for_tone_profile, industry_category_detected, industry_category_current, "
      "industry_category_previous FROM sync_history WHERE user_id = ? AND tenant_id = ? "
      "ORDER BY created_at DESC, rowid DESC LIMIT 1");
  if (!row.bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  nlohmann::json sync{{"id", row.text(0)},
                      {"provider", row.text(1)},
                      {"sync_status", row.text(3)},
                      {"sync_started_at", row.text(4)},
                      {"emails_analyzed", row.integer(6)},
                      {"customers_found", row.integer(7)},
                      {"deals_found", row.integer(8)},
                      {"tasks_extracted", row.integer(9)},
                      {"tone_profile_created", row.boolean(14)},
                      {"insufficient_emails_for_tone_profile", row.boolean(16)}};
  // Optional fields are left out when unknown, as the readers expect.
  const auto optionalTextField = [&](const char* name, int column) {
    if (const auto value = row.optionalText(column)) sync[name] = *value;
  };
  const auto optionalCount = [&](const char* name, int column) {
    if (const auto value = row.optionalInteger(column)) sync[name] = *value;
  };
  optionalTextField("integration_email", 2);
  optionalTextField("sync_completed_at", 5);
  optionalCount("emails_created_new", 10);
  optionalCount("customers_created_new", 11);
  optionalCount("deals_created_new", 12);
  optionalCount("tasks_created_new", 13);
  optionalTextField("tone_profile_id", 15);
  optionalTextField("industry_category_detected", 17);
  optionalTextField("industry_category_current", 18);
  optionalTextField("industry_category_previous", 19);
  return sync;
}

bool SyncHistoryStore::isWidgetHidden(Connection& connection, const Identity& identity) {
  auto row = connection.query("SELECT is_hidden FROM sync_widget_state WHERE user_id = ? AND tenant_id = ?");
  return row.bind(identity.userId).bind(identity.tenantId).step() && row.boolean(0);
}

void SyncHistoryStore::setWidgetHidden(Connection& connection, const Identity& identity, bool hidden, TimePoint now) {
  connection
      .query(
          "INSERT INTO sync_widget_state (user_id, tenant_id, is_hidden, updated_at) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (user_id) DO UPDATE SET is_hidden = excluded.is_hidden, updated_at = excluded.updated_at")
      .bind(identity.userId)
      .bind(identity.tenantId)
      .bind(hidden)
      .bind(formatIsoTime(now))
      .run();
}

}  // namespace norva
