#pragma once

#include <memory>
#include <string>

#include "auth/LoginThrottle.h"
#include "core/Clock.h"
#include "core/ServiceContext.h"
#include "core/Settings.h"
#include "db/Database.h"
#include "http/HttpServer.h"
#include "http/Router.h"

namespace norva {

// The whole service: database (migrated), every domain's routes, the HTTP server.
class ServiceApp {
 public:
  ServiceApp(ServiceSettings settings, Clock clock, HttpServer::LogSink log);

  // Binds the listen address of the settings; returns the bound port.
  int bind();
  void run() { server_.run(); }
  void stop() { server_.stop(); }

  Database& database() { return database_; }
  ServiceContext& context() { return context_; }
  const ServiceSettings& settings() const { return settings_; }

 private:
  ServiceSettings settings_;
  Database database_;
  LoginThrottle loginThrottle_;
  ServiceContext context_;
  Router router_;
  HttpServer server_;
};

// Every domain's routes, in one list: a new domain adds its line here.
void registerAllRoutes(Router& router, ServiceContext& context);

}  // namespace norva
