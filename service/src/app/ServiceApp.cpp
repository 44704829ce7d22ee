#include "app/ServiceApp.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "app/HealthRoutes.h"
#include "auth/PasswordHasher.h"
#include "auth/routes.h"
#include "briefing/routes.h"
#include "core/Crypto.h"
#include "db/Migrations.h"
#include "customers/routes.h"
#include "deals/routes.h"
#include "drafts/routes.h"
#include "feedback/routes.h"
#include "integrations/routes.h"
#include "knowledge/routes.h"
#include "mail/ImportRoutes.h"
#include "mail/MailImportJobs.h"
#include "mail/routes.h"
#include "notifications/routes.h"
#include "oauth/routes.h"
#include "organization/routes.h"
#include "profile/routes.h"
#include "styles/routes.h"
#include "sync_history/routes.h"
#include "tasks/routes.h"
#include "calendar/routes.h"
#include "bookings/routes.h"
#include "agents/routes.h"
#include "website/routes.h"

namespace norva {

void registerAllRoutes(Router& router, ServiceContext& context) {
  registerHealthRoutes(router);
  registerAuthRoutes(router, context);
  registerProfileRoutes(router, context);
  registerNotificationRoutes(router, context);
  oauth::registerOAuthRoutes(router, context);
  integrations::registerIntegrationRoutes(router, context);
  registerOrganizationRoutes(router, context);
  registerMailRoutes(router, context);
  mail::registerMailImportRoutes(router, context);
  registerSyncHistoryRoutes(router, context);
  registerKnowledgeRoutes(router, context);
  registerDealRoutes(router, context);
  registerStyleRoutes(router, context);
  registerDraftRoutes(router, context);
  registerCustomerRoutes(router, context);
  registerTaskRoutes(router, context);
  registerCalendarRoutes(router, context);
  registerBookingRoutes(router, context);
  registerAgentRoutes(router, context);
  registerBriefingRoutes(router, context);
  registerFeedbackRoutes(router, context);
  registerWebsiteRoutes(router, context);
}

namespace {

ServerOptions serverOptions(const ServiceSettings& settings) {
  ServerOptions options;
  options.threads = settings.threads;
  options.headDeadline = std::chrono::milliseconds(settings.headDeadlineMilliseconds);
  options.idleTimeout = std::chrono::milliseconds(settings.idleTimeoutMilliseconds);
  options.maxRequestsPerConnection = settings.maxRequestsPerConnection;
  options.maxConnectionsPerClient = settings.maxConnectionsPerClient;
  return options;
}

Database& migrated(Database& database) {
  database.migrate(allMigrations());
  return database;
}

}  // namespace

ServiceApp::ServiceApp(ServiceSettings settings, Clock clock, HttpServer::LogSink log)
    : settings_(std::move(settings)),
      database_((initializeCrypto(), settings_.databasePath)),
      loginThrottle_(settings_.loginFreeAttempts, settings_.clientFreeAttempts,
                     std::chrono::seconds(settings_.loginDelaySeconds)),
      context_{migrated(database_), settings_, std::move(clock), loginThrottle_},
      router_(CorsPolicy(settings_.allowedOrigins), settings_.maxUploadBytes),
      server_(router_, serverOptions(settings_), log) {
  limitPasswordHashing(settings_.passwordHashSlots,
                       std::chrono::milliseconds(settings_.passwordHashWaitMilliseconds));
  router_.setErrorLog(log);
  router_.setUploadDirectory(mail::uploadDirectoryFor(settings_.databasePath));
  installAuthenticator(router_, context_);
  registerAllRoutes(router_, context_);
}

// A free port is known only now; the public address follows it unless one was given. The
// service's own pages (the consent forms) post from that origin.
int ServiceApp::bind() {
  const int port = server_.bind(settings_.listenHost, settings_.listenPort);
  if (settings_.publicUrl.empty() ||
      (settings_.listenPort == 0 && settings_.publicUrl == defaultPublicUrl(settings_.listenHost, 0))) {
    settings_.publicUrl = defaultPublicUrl(settings_.listenHost, port);
  }
  router_.allowOrigin(originOf(settings_.publicUrl));
  // Only names this machine is reached by: a page on a stranger's name that resolves here
  // (DNS rebinding) is refused. Loopback literals cannot be rebound.
  for (const auto& host : {settings_.listenHost, std::string("localhost"), std::string("127.0.0.1"),
                           std::string("::1"), hostOf(settings_.publicUrl)}) {
    router_.allowHost(host);
  }
  return port;
}

}  // namespace norva
