#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Time.h"
#include "http/Identity.h"

namespace norva {

class Connection;

// Reads and writes of organisations and their members. Every read starts from the caller's own
// membership, so a user only ever sees the organisation their tenant belongs to.
class OrganizationStore {
 public:
  // The caller's organisation with their role in it; none when their tenant is in none.
  static std::optional<nlohmann::json> organizationOf(Connection& connection, const Identity& identity);

  // The members of the caller's organisation, owner first; none when there is no organisation.
  static std::optional<nlohmann::json> membersOf(Connection& connection, const Identity& identity);

  // Creates an organisation with the caller's tenant as its owner; returns its id.
  static std::string create(Connection& connection, const Identity& identity, const std::string& name,
                            const nlohmann::json& settings, TimePoint now);

  // Adds a tenant (with its user) to an organisation in the given role.
  static void addMember(Connection& connection, const std::string& organizationId,
                        const Identity& member, const std::string& role, TimePoint now);
};

}  // namespace norva
