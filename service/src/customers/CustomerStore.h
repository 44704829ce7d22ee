#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {

class Connection;

// The user's customers, one per e-mail address (stored lower-case).
class CustomerStore {
 public:
  // The customer with that address, made when missing; a known customer without a name takes
  // the one given.
  static std::string findOrCreate(Connection& connection, const Identity& identity, const std::string& email,
                                  const std::string& name, const std::string& company, TimePoint now);
  // The customer's name, else the address; none for someone else's customer.
  static std::optional<std::string> nameOf(Connection& connection, const Identity& identity, const std::string& id);
  static bool owns(Connection& connection, const Identity& identity, const std::string& id);
  // Customers whose name, address or company holds `text`, at most `limit`.
  static nlohmann::json search(Connection& connection, const Identity& identity, const std::string& text,
                               int limit);
};

}  // namespace norva
