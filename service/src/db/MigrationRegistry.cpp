#include "auth/migrations.h"
#include "db/Migrations.h"
#include "notifications/migrations.h"
#include "organization/migrations.h"
#include "profile/migrations.h"

namespace norva {

// The schema in order. A new domain appends its list here; existing entries never move.
std::vector<Migration> allMigrations() {
  std::vector<Migration> all;
  for (auto domain : {authMigrations, profileMigrations, notificationMigrations,
                      organizationMigrations}) {
    auto steps = domain();
    all.insert(all.end(), steps.begin(), steps.end());
  }
  return all;
}

}  // namespace norva
