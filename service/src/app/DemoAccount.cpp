#include "app/DemoAccount.h"

#include <stdexcept>

#include "auth/AccountStore.h"
#include "auth/EmailAddress.h"
#include "auth/PasswordHasher.h"
#include "core/ServiceContext.h"
#include "db/Database.h"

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

}  // namespace norva
