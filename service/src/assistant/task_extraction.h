#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/UserTimeZone.h"

// Requests with a deadline in a message ("kan du sende tilbuddet inden fredag?") become
// proposed tasks. Deterministic: the same message and day give the same proposals.
namespace norva::assistant {

struct ExtractedTask {
  std::string description;         // the request as the sender wrote it, tidied
  std::optional<CivilDate> due;    // the deadline as a day of the user's
  std::string priority;            // "high", "medium" or "low"
};

// `receivedOn` is the day the message arrived in the user's time zone: weekdays and dates
// without a year are read from there.
std::vector<ExtractedTask> extractTasks(std::string_view subject, std::string_view body, CivilDate receivedOn);

// The deadline named right after a deadline word ("inden fredag", "by 18 December",
// "bis 18.12."); none when the text names none.
std::optional<CivilDate> findDeadline(std::string_view lowerText, CivilDate receivedOn);

}  // namespace norva::assistant
