#pragma once

#include <vector>

#include "db/Migrations.h"

namespace norva {

std::vector<Migration> feedbackMigrations();

}  // namespace norva
