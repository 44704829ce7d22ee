#include "auth/migrations.h"
#include "briefing/migrations.h"
#include "calendar/migrations.h"
#include "customers/migrations.h"
#include "deals/migrations.h"
#include "drafts/migrations.h"
#include "feedback/migrations.h"
#include "db/Migrations.h"
#include "integrations/migrations.h"
#include "knowledge/migrations.h"
#include "mail/migrations.h"
#include "notifications/migrations.h"
#include "oauth/migrations.h"
#include "organization/migrations.h"
#include "profile/migrations.h"
#include "styles/migrations.h"
#include "sync_history/migrations.h"
#include "tasks/migrations.h"
#include "website/migrations.h"

namespace norva {

// The schema in order. A new domain appends its list here; existing entries never move.
std::vector<Migration> allMigrations() {
  std::vector<Migration> all;
  for (auto domain : {authMigrations, profileMigrations, notificationMigrations, mailMigrations,
                      syncHistoryMigrations, organizationMigrations, oauthMigrations,
                      integrationMigrations, knowledgeMigrations, customerMigrations, dealMigrations,
                      styleMigrations, draftMigrations,
                      taskMigrations,
                      calendarMigrations,
                      briefingMigrations,
                      feedbackMigrations,
                      websiteMigrations}) {
    auto steps = domain();
    all.insert(all.end(), steps.begin(), steps.end());
  }
  return all;
}

}  // namespace norva
