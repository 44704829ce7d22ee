#pragma once

namespace norva {

class Router;
struct ServiceContext;

// The notification center (/auth/notifications…) and /auth/push-notifications/preferences.
void registerNotificationRoutes(Router& router, ServiceContext& context);

}  // namespace norva
