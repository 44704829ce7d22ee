#include "app/DemoAccount.h"

#include <stdexcept>

#include "auth/AccountStore.h"
#include "auth/EmailAddress.h"
#include "auth/PasswordHasher.h"
#include "briefing/AssistantSettings.h"
#include "core/ServiceContext.h"
#include "db/Database.h"
#include "integrations/FullSync.h"
#include "mail/DemoMailbox.h"

namespace norva {

DemoAccount ensureDemoAccount(ServiceContext& context) {
  const std::string email = normalizeEmail(context.settings.demoEmail);
  if (!isValidEmail(email)) throw std::invalid_argument("--demo-email is not a valid address");
  const std::string& password = context.settings.demoPassword;
  checkNewPassword(password);
  const auto now = context.clock();

  const auto existing = context.database.read(
      [&](Connection& connection) { return AccountStore::findByEmail(connection, email); });
  if (existing) {
    if (!verifyPassword(existing->passwordHash, password)) {
      const std::string hash = hashPassword(password);
      context.database.transaction([&](Connection& connection) {
        AccountStore::setPasswordHash(connection, existing->tenantId, existing->userId, hash, now);
      });
    }
    return {existing->tenantId, existing->userId, false};
  }
  const std::string hash = hashPassword(password);
  const auto ids = context.database.transaction([&](Connection& connection) {
    return AccountStore::create(connection, {email, "Demo Bruger", hash, "Norva Demo ApS", "1.0"},
                                now);
  });
  return {ids.tenantId, ids.userId, true};
}

namespace {

class QuietReporter : public integrations::SyncReporter {
 public:
  void report(const integrations::SyncProgress&) override {}
};

}  // namespace

DemoMailbox ensureDemoMailbox(ServiceContext& context, const DemoAccount& account) {
  const integrations::IntegrationKey key{account.tenantId, account.userId, "outlook"};
  DemoMailbox result;
  const auto connected = context.database.read(
      [&](Connection& connection) { return integrations::IntegrationStore::find(connection, key); });
  if (connected) {
    mail::syncDemoMailbox(context, key.tenantId, key.userId, key.type);
  } else {
    const auto email = context.database.read([&](Connection& connection) {
      auto row = connection.query("SELECT email FROM users WHERE id = ? AND tenant_id = ?");
      if (!row.bind(key.userId).bind(key.tenantId).step()) throw std::invalid_argument("no demo user");
      return row.text(0);
    });
    context.database.transaction([&](Connection& connection) {
      integrations::IntegrationStore::connect(connection, key, email, context.clock());
    });
    QuietReporter reporter;
    integrations::runFullSync(context, key, reporter);
    result.connectedNow = true;
  }
  // The demo shows the reply assistant at work from the first sign-in.
  context.database.transaction([&](Connection& connection) {
    briefing::enableByDefault(connection, {key.tenantId, key.userId, {}}, context.clock());
  });
  result.emails = context.database.read([&](Connection& connection) {
    auto row = connection.query("SELECT COUNT(*) FROM emails WHERE user_id = ? AND tenant_id = ?");
    row.bind(key.userId).bind(key.tenantId).step();
    return row.integer(0);
  });
  return result;
}

}  // namespace norva
