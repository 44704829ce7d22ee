#pragma once

namespace norva {

class Router;
struct ServiceContext;

// Customers, companies and the contact import.
void registerCustomerRoutes(Router& router, ServiceContext& context);

}  // namespace norva
