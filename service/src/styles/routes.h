#pragma once

namespace norva {

class Router;
struct ServiceContext;

void registerStyleRoutes(Router& router, ServiceContext& context);

}  // namespace norva
