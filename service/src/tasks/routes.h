#pragma once

namespace norva {

class Router;
struct ServiceContext;

// /tasks…, the suggested tasks of a message (/emails/{emailId}/suggested-tasks…) and the
// cross-deal agenda (/activities…).
void registerTaskRoutes(Router& router, ServiceContext& context);

}  // namespace norva
