#pragma once

#include "core/AppConfiguration.h"

#include <QString>

#include <optional>

namespace norva {

struct ConfigurationResult {
    std::optional<AppConfiguration> configuration;
    QString error;  // set when configuration is empty
};

// Builds the configuration (asset table, permission set, …) on a dedicated thread
// named "norva-config" with an 8 MiB stack, and waits for it.
ConfigurationResult buildConfigurationOnThread(const RuntimeSettings& settings);

}  // namespace norva
