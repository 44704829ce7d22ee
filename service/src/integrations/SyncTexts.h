#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A sync records what it is doing and why it failed as ids with numbers; the words are chosen
// when a request reads them, in that request's language.
namespace norva::integrations {

struct SyncStep {
  std::string id;  // empty when no step is shown
  std::vector<std::pair<std::string, std::int64_t>> values;  // fill "{name}" in the text
};

namespace syncStep {
inline constexpr const char* connecting = "connecting";
inline constexpr const char* fetching = "fetching";        // {days}
inline constexpr const char* fetched = "fetched";          // {count}
inline constexpr const char* counted = "counted";          // {count}, {sent}
inline constexpr const char* classifying = "classifying";  // {done} of {total} when given
inline constexpr const char* saving = "saving";            // {done}, {total}
inline constexpr const char* grouping = "grouping";
inline constexpr const char* imported = "imported";
inline constexpr const char* readingSent = "reading_sent";
}  // namespace syncStep

// Stored in the integration's `sync_error`; anything else stored there is shown unchanged.
namespace syncError {
inline constexpr const char* mailboxDisconnected = "mailbox_disconnected";
inline constexpr const char* accountGone = "account_gone";
inline constexpr const char* failed = "sync_failed";
inline constexpr const char* interrupted = "sync_interrupted";
}  // namespace syncError

std::string syncStepText(const SyncStep& step, const std::string& language);
std::string syncErrorText(const std::string& error, const std::string& language);

}  // namespace norva::integrations
