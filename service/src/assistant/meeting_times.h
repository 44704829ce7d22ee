#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "core/UserTimeZone.h"

namespace norva::assistant {

// A meeting time a message proposes, as the writer's wall clock reads it.
struct ProposedTime {
  CivilDate date;
  std::chrono::minutes timeOfDay;

  bool operator==(const ProposedTime&) const = default;
};

// The day-and-time pairs a text proposes, in Danish or English: "torsdag d. 14. marts kl. 10.30",
// "14. marts kl. 10", "fredag kl. 14", "i morgen kl. 9", "Thursday 14 March at 10:30",
// "March 14 at 2pm", "Tuesday at 2pm", "tomorrow at 9". A time without a day is no proposal.
// Days without a year are the next such day on or after `written`; weekdays the next one after it.
// In order of appearance, without repeats.
std::vector<ProposedTime> findProposedTimes(std::string_view text, CivilDate written);

// The meeting length a text names ("30 minutter", "45 min", "half an hour", "en time"), if any.
std::optional<std::chrono::minutes> findMeetingLength(std::string_view text);

// "Microsoft Teams", "Zoom", "Google Meet" when the text names one; else empty.
std::string findMeetingPlace(std::string_view text);

}  // namespace norva::assistant
