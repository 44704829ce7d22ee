#pragma once

#include "core/Clock.h"
#include "core/Settings.h"

namespace norva {

class Database;

// What every domain's routes get: the database, the settings and the clock.
struct ServiceContext {
  Database& database;
  const ServiceSettings& settings;
  Clock clock;
};

}  // namespace norva
