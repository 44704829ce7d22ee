#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/UserTimeZone.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// The user's day in one record: a greeting, the counters, the ranked things to do first (mail
// waiting for a reply, tasks due, today's meetings, deals with fresh signals or gone quiet), AI
// insights, deal alerts, watched-topic matches and the pipeline. Built from the user's own rows
// only; an account with nothing yet gets the same record with empty lists and zero counters.
namespace norva::briefing {

// Deals without any news for this long have gone quiet.
inline constexpr int quietDealDays = 14;
inline constexpr std::size_t maxPriorityItems = 10;

nlohmann::json buildBriefing(Connection& connection, const Identity& identity, TimePoint now,
                             const UserTimeZone& zone, const std::string& language);

// The user's remembered time zone, else Danish time.
UserTimeZone zoneOf(Connection& connection, const Identity& identity);

// The last briefing built for the user in that language, when it is younger than `maxAge`
// and of the same day.
std::optional<nlohmann::json> cachedBriefing(Connection& connection, const Identity& identity,
                                             const std::string& language, TimePoint now, std::chrono::seconds maxAge);
void storeBriefing(Connection& connection, const Identity& identity, const std::string& language,
                   const nlohmann::json& briefing, TimePoint now);
// What the user just did changes the briefing: the next read builds it anew.
void forgetBriefing(Connection& connection, const Identity& identity);

}  // namespace norva::briefing
