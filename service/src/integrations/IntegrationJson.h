#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "integrations/IntegrationStore.h"
#include "integrations/MailboxTypes.h"
#include "integrations/SyncProgress.h"

namespace norva::integrations {

// A connection as GET /integrations lists it, with the running sync's counts when one runs.
// Its error text is in `language`.
nlohmann::json connectedJson(const Integration& integration, const MailboxType& type,
                             const std::optional<SyncProgress>& running, const std::string& language);
// A provider the user has not connected.
nlohmann::json availableJson(const MailboxType& type);

// The progress of the connection's latest sync when none has run since the service started:
// read from what the last one recorded. None when the connection was never synced.
std::optional<SyncProgress> recordedProgress(const Integration& integration);

}  // namespace norva::integrations
