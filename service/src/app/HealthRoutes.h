#pragma once

namespace norva {

class Router;

// GET /health: readiness for scripts and tests; no authentication, no database.
void registerHealthRoutes(Router& router);

}  // namespace norva
