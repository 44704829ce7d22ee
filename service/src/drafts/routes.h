#pragma once

namespace norva {

class Router;
struct ServiceContext;

void registerDraftRoutes(Router& router, ServiceContext& context);

}  // namespace norva
