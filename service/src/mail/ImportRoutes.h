#pragma once

namespace norva {
class Router;
struct ServiceContext;
}  // namespace norva

namespace norva::mail {

// POST /emails/import (a mail file, streamed to disk) and GET /emails/import/{id} (its progress).
void registerMailImportRoutes(Router& router, ServiceContext& context);

}  // namespace norva::mail
