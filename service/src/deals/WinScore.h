#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::deals {

struct ScoredSignal {
  std::string type;
  double strength = 0;
  double ageDays = 0;
};

// What the user does about a deal: its planned activities and the mail exchanged with its customer.
struct DealWork {
  bool known = false;  // false: score from stage, age and signals only
  int pendingActivities = 0;
  int overdueActivities = 0;
  int mailsIn = 0;
  int mailsOut = 0;
  double daysSinceLastMail = -1;  // -1: no mail at all
};

// The win score and health of one deal, from its stage, how long it has sat there, the signals
// in its mail, its activities and the mail exchange, with every factor that moved the score.
// `language` picks the texts.
nlohmann::json scoreDeal(const std::string& stage, double daysInStage, const std::vector<ScoredSignal>& signals,
                         const std::string& language, const DealWork& work = {});

// Scores the deal from its stored signals, keeps the analysis on the deal and raises a health
// alert when the health falls under 40. None when the user has no such deal.
std::optional<nlohmann::json> analyzeDeal(Connection& connection, const Identity& identity, const std::string& id,
                                          const std::string& language, TimePoint now);

}  // namespace norva::deals
