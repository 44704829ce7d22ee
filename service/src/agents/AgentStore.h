#pragma once

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::agents {

// The mail assistant agent ("dadaveveri"): one per user, made with its tools switched on the
// first time anything asks for it.
nlohmann::json mailAssistant(Connection& connection, const Identity& identity, TimePoint now);

// Whether the assistant's booking tool is on (`config.calendar_booking.enabled`).
bool bookingEnabled(const nlohmann::json& agent);

}  // namespace norva::agents
