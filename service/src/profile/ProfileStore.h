#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {

class Connection;

// The signed-in user's own records; every query is scoped to the identity's tenant and user.
class ProfileStore {
 public:
  static nlohmann::json profile(Connection& connection, const Identity& identity);
  static void updateProfile(Connection& connection, const Identity& identity,
                            const std::optional<std::string>& name,
                            const std::optional<std::string>& language, TimePoint now);

  static nlohmann::json preferences(Connection& connection, const Identity& identity);
  static void updatePreferences(Connection& connection, const Identity& identity,
                                const nlohmann::json& changes, TimePoint now);

  static nlohmann::json tenant(Connection& connection, const Identity& identity);
  static std::string role(Connection& connection, const Identity& identity);
  static void updateTenant(Connection& connection, const Identity& identity,
                           const nlohmann::json& changes, TimePoint now);
};

}  // namespace norva
