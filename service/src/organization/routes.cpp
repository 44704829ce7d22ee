#include "organization/routes.h"

#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/Router.h"
#include "organization/OrganizationStore.h"

namespace norva {

namespace {

// The UI reads a 404 here as "no organisation", not as a failure.
HttpError noOrganization() { return notFound("You are not part of an organization"); }

Reply handleGetOrganization(ServiceContext& context, Request& request) {
  auto organization = context.database.read([&](Connection& connection) {
    return OrganizationStore::organizationOf(connection, request.identity());
  });
  if (!organization) throw noOrganization();
  return Reply::json(*organization);
}

Reply handleGetMembers(ServiceContext& context, Request& request) {
  auto members = context.database.read([&](Connection& connection) {
    return OrganizationStore::membersOf(connection, request.identity());
  });
  if (!members) throw noOrganization();
  return Reply::json(*members);
}

}  // namespace

void registerOrganizationRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  router.get("/organizations/me", bind(handleGetOrganization));
  router.get("/organizations/me/members", bind(handleGetMembers));
}

}  // namespace norva
