#include "sync_history/routes.h"

#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/Router.h"
#include "sync_history/SyncHistoryStore.h"

namespace norva {

namespace {

Reply handleLatest(ServiceContext& context, Request& request) {
  auto latest = context.database.read(
      [&](Connection& connection) { return SyncHistoryStore::latest(connection, request.identity()); });
  // Before the first sync the answer is an empty value, which the UI reads as "none".
  return Reply::json(latest ? std::move(*latest) : nlohmann::json(nullptr));
}

Reply handleWidgetState(ServiceContext& context, Request& request) {
  const bool hidden = context.database.read(
      [&](Connection& connection) { return SyncHistoryStore::isWidgetHidden(connection, request.identity()); });
  return Reply::json({{"is_hidden", hidden}});
}

Reply handleUpdateWidgetState(ServiceContext& context, Request& request) {
  const auto value = request.query("is_hidden");
  if (value != "true" && value != "false") {
    throw invalidField("Query parameter 'is_hidden' must be true or false");
  }
  const bool hidden = value == "true";
  const auto now = context.clock();
  context.database.transaction([&](Connection& connection) {
    SyncHistoryStore::setWidgetHidden(connection, request.identity(), hidden, now);
  });
  return Reply::json({{"is_hidden", hidden}});
}

}  // namespace

void registerSyncHistoryRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  router.get("/integrations/sync-history/latest", bind(handleLatest));
  router.get("/integrations/sync-widget-state", bind(handleWidgetState));
  router.put("/integrations/sync-widget-state", bind(handleUpdateWidgetState));
}

}  // namespace norva
