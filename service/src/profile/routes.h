#pragma once

namespace norva {

class Router;
struct ServiceContext;

// /auth/profile (GET, PATCH, DELETE), POST /auth/password, /auth/preferences and /auth/tenant.
void registerProfileRoutes(Router& router, ServiceContext& context);

}  // namespace norva
