#pragma once

namespace norva {

class Router;
struct ServiceContext;

void registerDealRoutes(Router& router, ServiceContext& context);

}  // namespace norva
