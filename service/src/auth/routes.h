#pragma once

#include <memory>

namespace norva {

class Router;
struct ServiceContext;
class SessionStore;

// POST /auth/signup, /auth/login, /auth/refresh, /auth/forgot-password.
void registerAuthRoutes(Router& router, ServiceContext& context);

// The session store with the token lifetimes of the settings.
SessionStore makeSessionStore(const ServiceContext& context);

// Connects the router's bearer-token check to the session store.
void installAuthenticator(Router& router, ServiceContext& context);

}  // namespace norva
