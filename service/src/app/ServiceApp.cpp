#include "app/ServiceApp.h"

#include "app/HealthRoutes.h"
#include "auth/routes.h"
#include "core/Crypto.h"
#include "db/Migrations.h"
#include "notifications/routes.h"
#include "organization/routes.h"
#include "profile/routes.h"

namespace norva {

void registerAllRoutes(Router& router, ServiceContext& context) {
  registerHealthRoutes(router);
  registerAuthRoutes(router, context);
  registerProfileRoutes(router, context);
  registerNotificationRoutes(router, context);
  registerOrganizationRoutes(router, context);
}

namespace {

Database& migrated(Database& database) {
  database.migrate(allMigrations());
  return database;
}

}  // namespace

ServiceApp::ServiceApp(ServiceSettings settings, Clock clock, HttpServer::LogSink log)
    : settings_(std::move(settings)),
      database_((initializeCrypto(), settings_.databasePath)),
      context_{migrated(database_), settings_, std::move(clock)},
      router_(CorsPolicy(settings_.allowedOrigins), settings_.maxUploadBytes),
      server_(router_, {settings_.threads, settings_.maxUploadBytes}, log) {
  router_.setErrorLog(log);
  installAuthenticator(router_, context_);
  registerAllRoutes(router_, context_);
}

int ServiceApp::bind() { return server_.bind(settings_.listenHost, settings_.listenPort); }

}  // namespace norva
