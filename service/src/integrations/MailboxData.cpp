#include "integrations/MailboxData.h"

#include "db/Connection.h"

namespace norva::integrations {

std::int64_t deleteMailboxCopy(Connection& connection, const IntegrationKey& key) {
  connection.query("DELETE FROM emails WHERE user_id = ? AND tenant_id = ? AND provider = ?")
      .bind(key.userId)
      .bind(key.tenantId)
      .bind(key.type)
      .run();
  const std::int64_t deleted = connection.changes();
  connection.query("DELETE FROM mail_folders WHERE user_id = ? AND tenant_id = ? AND provider = ?")
      .bind(key.userId)
      .bind(key.tenantId)
      .bind(key.type)
      .run();
  connection.query("DELETE FROM email_tombstones WHERE user_id = ? AND provider = ?")
      .bind(key.userId)
      .bind(key.type)
      .run();
  return deleted;
}

}  // namespace norva::integrations
