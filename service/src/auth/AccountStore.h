#pragma once

#include <optional>
#include <string>

#include "core/Clock.h"

namespace norva {

class Connection;

struct NewAccount {
  std::string email;  // normalized
  std::string name;
  std::string passwordHash;
  std::string tenantName;
  std::string termsVersion;
};

struct AccountIds {
  std::string tenantId;
  std::string userId;
};

struct StoredPassword {
  std::string email;
  std::string hash;
};

struct Credentials {
  std::string tenantId;
  std::string userId;
  std::string passwordHash;
};

// Users and their tenants. A sign-up creates a tenant with the user as its owner.
class AccountStore {
 public:
  // Throws 409 when the address already has an account.
  static AccountIds create(Connection& connection, const NewAccount& account, TimePoint now);
  static std::optional<Credentials> findByEmail(Connection& connection, const std::string& email);
  static std::optional<std::string> passwordHash(Connection& connection, const std::string& tenantId,
                                                 const std::string& userId);
  static std::optional<StoredPassword> storedPassword(Connection& connection, const std::string& tenantId,
                                                      const std::string& userId);
  static void setPasswordHash(Connection& connection, const std::string& tenantId,
                              const std::string& userId, const std::string& hash, TimePoint now);
  // Deletes the user and everything that references it; the tenant too once nobody is left in it.
  static void remove(Connection& connection, const std::string& tenantId,
                     const std::string& userId);
};

}  // namespace norva
