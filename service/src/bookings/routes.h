#pragma once

namespace norva {

class Router;
struct ServiceContext;

// /booking-links…, the meetings proposed from mail (/emails/{id}/suggested-bookings,
// /bookings/{id}/accept|reject) and the public booking page /book/<owner>/<slug> (no session).
void registerBookingRoutes(Router& router, ServiceContext& context);

}  // namespace norva
