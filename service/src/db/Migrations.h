#pragma once

#include <string>
#include <vector>

namespace norva {

class Connection;

// One step of the schema. `id` is unique across all domains ("auth-001-accounts") and recorded
// in the file once applied; a step never changes after it has shipped — add a new one instead.
struct Migration {
  std::string id;
  std::string sql;
};

// Every domain's migrations in their fixed order (see db/MigrationRegistry.cpp).
std::vector<Migration> allMigrations();

// Applies, in list order, each migration whose id the file does not record yet.
void applyMigrations(Connection& connection, const std::vector<Migration>& migrations);

}  // namespace norva
