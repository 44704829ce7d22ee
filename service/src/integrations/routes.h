#pragma once

namespace norva {
class Router;
struct ServiceContext;
}  // namespace norva

namespace norva::integrations {

// GET /integrations, POST /integrations/{type}/full-sync, GET /integrations/{type}/sync-progress,
// GET /oauth/outlook/status and DELETE /oauth/disconnect. Full syncs run on a background thread
// owned by these routes.
void registerIntegrationRoutes(Router& router, ServiceContext& context);

}  // namespace norva::integrations
