#pragma once

namespace norva {

class Router;
struct ServiceContext;

// /daily-briefing…, /daily-overview, /morning-ready… (the reply assistant's list, its handled
// marks and settings) and /user/tool-preferences.
void registerBriefingRoutes(Router& router, ServiceContext& context);

}  // namespace norva
