#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace norva::mail {

// One sentence about a conversation (its messages oldest first, as `Email` records): how many
// messages, between whom, and the newest message's own summary; in the newest message's
// language, like the summaries of the messages.
std::string summariseThread(const nlohmann::json& messages);

}  // namespace norva::mail
