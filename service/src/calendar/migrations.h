#pragma once

#include <vector>

#include "db/Migrations.h"

namespace norva {

std::vector<Migration> calendarMigrations();

}  // namespace norva
