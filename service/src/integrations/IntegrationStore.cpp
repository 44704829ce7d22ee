#include "integrations/IntegrationStore.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"

namespace norva::integrations {

namespace {

constexpr const char* columns =
    "SELECT id, integration_type, email, connected_at, sync_status, sync_started_at, "
    "sync_completed_at, sync_error, sync_result FROM integrations ";

Integration readIntegration(Query& row) {
  Integration integration;
  integration.id = row.text(0);
  integration.type = row.text(1);
  integration.email = row.text(2);
  integration.connectedAt = row.text(3);
  integration.syncStatus = row.optionalText(4);
  integration.syncStartedAt = row.optionalText(5);
  integration.syncCompletedAt = row.optionalText(6);
  integration.syncError = row.optionalText(7);
  auto result = nlohmann::json::parse(row.text(8), nullptr, false);
  if (result.is_object()) integration.syncResult = std::move(result);
  return integration;
}

}  // namespace

Integration IntegrationStore::connect(Connection& connection, const IntegrationKey& key,
                                      const std::string& email, TimePoint now) {
  connection
      .query(
          "INSERT INTO integrations (id, tenant_id, user_id, integration_type, email, connected_at) "
          "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, integration_type) DO UPDATE SET "
          "email = excluded.email")
      .bind(newId())
      .bind(key.tenantId)
      .bind(key.userId)
      .bind(key.type)
      .bind(email)
      .bind(formatIsoTime(now))
      .run();
  return *find(connection, key);
}

std::optional<Integration> IntegrationStore::find(Connection& connection,
                                                  const IntegrationKey& key) {
  auto row = connection.query(std::string(columns) +
                              "WHERE tenant_id = ? AND user_id = ? AND integration_type = ?");
  row.bind(key.tenantId).bind(key.userId).bind(key.type);
  if (!row.step()) return std::nullopt;
  return readIntegration(row);
}

std::vector<Integration> IntegrationStore::list(Connection& connection,
                                                const std::string& tenantId,
                                                const std::string& userId) {
  auto rows = connection.query(std::string(columns) +
                               "WHERE tenant_id = ? AND user_id = ? ORDER BY connected_at, id");
  rows.bind(tenantId).bind(userId);
  std::vector<Integration> integrations;
  while (rows.step()) integrations.push_back(readIntegration(rows));
  return integrations;
}

bool IntegrationStore::remove(Connection& connection, const IntegrationKey& key) {
  connection
      .query("DELETE FROM integrations WHERE tenant_id = ? AND user_id = ? AND integration_type = ?")
      .bind(key.tenantId)
      .bind(key.userId)
      .bind(key.type)
      .run();
  return connection.changes() > 0;
}

void IntegrationStore::recordSyncStarted(Connection& connection, const IntegrationKey& key,
                                         TimePoint now) {
  connection
      .query(
          "UPDATE integrations SET sync_status = 'running', sync_started_at = ?, sync_error = NULL "
          "WHERE tenant_id = ? AND user_id = ? AND integration_type = ?")
      .bind(formatIsoTime(now))
      .bind(key.tenantId)
      .bind(key.userId)
      .bind(key.type)
      .run();
}

void IntegrationStore::recordSyncCompleted(Connection& connection, const IntegrationKey& key,
                                           TimePoint now, const nlohmann::json& result) {
  connection
      .query(
          "UPDATE integrations SET sync_status = 'completed', sync_completed_at = ?, "
          "sync_error = NULL, sync_result = ? "
          "WHERE tenant_id = ? AND user_id = ? AND integration_type = ?")
      .bind(formatIsoTime(now))
      .bind(result.dump())
      .bind(key.tenantId)
      .bind(key.userId)
      .bind(key.type)
      .run();
}

void IntegrationStore::recordSyncFailed(Connection& connection, const IntegrationKey& key,
                                        const std::string& error) {
  connection
      .query(
          "UPDATE integrations SET sync_status = 'failed', sync_error = ? "
          "WHERE tenant_id = ? AND user_id = ? AND integration_type = ?")
      .bind(error)
      .bind(key.tenantId)
      .bind(key.userId)
      .bind(key.type)
      .run();
}

}  // namespace norva::integrations
