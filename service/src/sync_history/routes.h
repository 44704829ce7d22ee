#pragma once

namespace norva {

class Router;
struct ServiceContext;

// GET /integrations/sync-history/latest and GET/PUT /integrations/sync-widget-state.
void registerSyncHistoryRoutes(Router& router, ServiceContext& context);

}  // namespace norva
