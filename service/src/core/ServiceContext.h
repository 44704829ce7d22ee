#pragma once

#include "core/Clock.h"
#include "core/Settings.h"

namespace norva {

class Database;
class LoginThrottle;

// What every domain's routes get: the database, the settings, the clock, and the one throttle
// every password check shares.
struct ServiceContext {
  Database& database;
  const ServiceSettings& settings;
  Clock clock;
  LoginThrottle& loginThrottle;
};

}  // namespace norva
