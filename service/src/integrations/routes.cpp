#include "integrations/routes.h"

#include <memory>

#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/Router.h"
#include "integrations/FullSync.h"
#include "integrations/IntegrationJson.h"
#include "integrations/MailboxData.h"
#include "integrations/MailboxTypes.h"
#include "integrations/SyncRunner.h"

namespace norva::integrations {

namespace {

// The UI names the account in the query as well; it may only name the signed-in one.
void checkQueryAccount(const Request& request) {
  const auto& identity = request.identity();
  const auto tenant = request.query("tenant_id").value_or("");
  const auto user = request.query("user_id").value_or("");
  if ((!tenant.empty() && tenant != identity.tenantId) || (!user.empty() && user != identity.userId)) {
    throw forbidden("The tenant or user does not match the signed-in account");
  }
}

const MailboxType& knownType(const std::string& type) {
  const auto* found = findMailboxType(type);
  if (found == nullptr) throw notFound("Unknown integration type");
  return *found;
}

IntegrationKey keyOf(const Request& request, const std::string& type) {
  return {request.identity().tenantId, request.identity().userId, type};
}

Integration connected(ServiceContext& context, const IntegrationKey& key) {
  auto integration = context.database.read(
      [&](Connection& connection) { return IntegrationStore::find(connection, key); });
  if (!integration) throw notFound("Integration not found");
  return *integration;
}

Reply handleList(ServiceContext& context, const SyncRunner& runner, Request& request) {
  const auto& identity = request.identity();
  const auto integrations = context.database.read([&](Connection& connection) {
    return IntegrationStore::list(connection, identity.tenantId, identity.userId);
  });
  nlohmann::json connectedList = nlohmann::json::array();
  nlohmann::json availableList = nlohmann::json::array();
  for (const auto& type : mailboxTypes()) {
    const auto found = std::find_if(integrations.begin(), integrations.end(),
                                    [&](const Integration& integration) { return integration.type == type.type; });
    if (found == integrations.end()) {
      availableList.push_back(availableJson(type));
    } else {
      connectedList.push_back(connectedJson(*found, type, runner.progress(keyOf(request, found->type)), request.language()));
    }
  }
  return Reply::json({{"connected", connectedList}, {"available", availableList}});
}

// A sync already queued or running is not started twice: the caller follows that one.
Reply handleFullSync(ServiceContext& context, SyncRunner& runner, Request& request) {
  const auto& type = knownType(request.parameter("type"));
  const auto key = keyOf(request, std::string(type.type));
  connected(context, key);
  const auto start = runner.start(key);
  return Reply::json({{"status", start.started ? "queued" : "already_running"},
                      {"progress", progressJson(start.progress, request.language())}},
                     202);
}

Reply handleSyncProgress(ServiceContext& context, const SyncRunner& runner, Request& request) {
  const auto& type = knownType(request.parameter("type"));
  const auto key = keyOf(request, std::string(type.type));
  const auto integration = connected(context, key);
  auto progress = runner.progress(key);
  if (!progress) progress = recordedProgress(integration);
  if (!progress) throw notFound("No sync has been started for this mailbox");
  return Reply::json(progressJson(*progress, request.language()));
}

Reply handleOutlookStatus(ServiceContext& context, Request& request) {
  checkQueryAccount(request);
  const auto integration = context.database.read(
      [&](Connection& connection) { return IntegrationStore::find(connection, keyOf(request, "outlook")); });
  nlohmann::json answer{{"connected", integration.has_value()}};
  if (integration) answer["email"] = integration->email;
  return Reply::json(answer);
}

// The connection goes first so no new sync can start; then a running sync is stopped, and only
// then is its mail deleted, so the import cannot write after the deletion.
Reply handleDisconnect(ServiceContext& context, SyncRunner& runner, Request& request) {
  checkQueryAccount(request);
  const auto type = request.query("integration_type").value_or("");
  if (type.empty()) throw invalidField("integration_type is required");
  const auto key = keyOf(request, std::string(knownType(type).type));
  const bool deleteData = request.query("delete_emails_and_tasks") == "true";

  const bool removed = context.database.transaction(
      [&](Connection& connection) { return IntegrationStore::remove(connection, key); });
  if (!removed) throw notFound("Integration not found");
  runner.cancel(key);
  std::int64_t emailsDeleted = 0;
  if (deleteData) {
    emailsDeleted = context.database.transaction(
        [&](Connection& connection) { return deleteMailboxCopy(connection, key); });
  }
  return Reply::json({{"disconnected", true}, {"integration_type", key.type}, {"emails_deleted", emailsDeleted}});
}

}  // namespace

void registerIntegrationRoutes(Router& router, ServiceContext& context) {
  auto runner = std::make_shared<SyncRunner>(
      [&context](const IntegrationKey& key, SyncReporter& reporter) { runFullSync(context, key, reporter); });

  router.get("/integrations", [&context, runner](Request& request) { return handleList(context, *runner, request); });
  router.post("/integrations/{type}/full-sync",
              [&context, runner](Request& request) { return handleFullSync(context, *runner, request); });
  router.get("/integrations/{type}/sync-progress",
             [&context, runner](Request& request) { return handleSyncProgress(context, *runner, request); });
  router.get("/oauth/outlook/status", [&context](Request& request) { return handleOutlookStatus(context, request); });
  router.httpDelete("/oauth/disconnect",
                    [&context, runner](Request& request) { return handleDisconnect(context, *runner, request); });
}

}  // namespace norva::integrations
