#pragma once

namespace norva {

class Router;
struct ServiceContext;

// POST /feedback: an idea or a complaint from the dashboard, kept for the product team.
void registerFeedbackRoutes(Router& router, ServiceContext& context);

}  // namespace norva
