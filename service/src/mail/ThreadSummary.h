#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace norva::mail {

// One sentence about a conversation (its messages oldest first, as `Email` records whose
// summaries are already in `language`): how many messages, between whom, and the newest
// message's own summary. `language` is a UI language; anything else reads Danish.
std::string summariseThread(const nlohmann::json& messages, const std::string& language);

}  // namespace norva::mail
