#pragma once

namespace norva {

class Router;
struct ServiceContext;

// /calendar/events…, /calendar/connected, /calendar/integrations, /calendar/stats and
// /calendar/suggest-times.
void registerCalendarRoutes(Router& router, ServiceContext& context);

}  // namespace norva
