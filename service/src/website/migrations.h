#pragma once

#include <vector>

#include "db/Migrations.h"

namespace norva {

std::vector<Migration> websiteMigrations();

}  // namespace norva
