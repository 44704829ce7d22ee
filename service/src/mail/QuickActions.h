#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "http/Identity.h"

namespace norva {
class Connection;
}

// The reply actions the assistant proposes for one message, from what the message is: a
// question, a meeting request, a quote request, a complaint, an invoice, a customer or deal
// matter. Labels are in `language` (da, en, no, sv, de).
namespace norva::mail {

struct QuickActionInput {
  std::string subject;
  std::string text;  // the body as plain text
  std::string category;
  std::string direction;
};

nlohmann::json proposeQuickActions(const QuickActionInput& input, const std::string& language);

// None when the message is not the caller's.
std::optional<nlohmann::json> quickActionsFor(Connection& connection, const Identity& identity,
                                              const std::string& emailId, const std::string& language);

}  // namespace norva::mail
