#pragma once

namespace norva {

class Router;
struct ServiceContext;

// GET /agents (the mail assistant agent) and the user's activity preferences
// (/user/activity-preferences).
void registerAgentRoutes(Router& router, ServiceContext& context);

}  // namespace norva
