#pragma once

namespace norva {

class Router;
struct ServiceContext;

// The inbox's mail operations under /emails: lists, search, one message, its thread and
// attachments, read/archive/delete, quick actions, sending, the reply language, and the
// composer's uploads.
void registerMailRoutes(Router& router, ServiceContext& context);

}  // namespace norva
