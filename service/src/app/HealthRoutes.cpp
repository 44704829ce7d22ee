#include "app/HealthRoutes.h"

#include "http/Router.h"

namespace norva {

void registerHealthRoutes(Router& router) {
  router.get(
      "/health",
      [](Request&) {
        return Reply::json({{"status", "ok"}, {"service", "norva-service"}, {"version", NORVA_VERSION}});
      },
      {.access = Access::open});
}

}  // namespace norva
