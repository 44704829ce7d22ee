#pragma once

namespace norva {

class Router;
struct ServiceContext;

// GET /organizations/me and /organizations/me/members: 404 for a user in no organisation.
void registerOrganizationRoutes(Router& router, ServiceContext& context);

}  // namespace norva
