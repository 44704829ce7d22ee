#pragma once

#include <string>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// The language AI replies are written in: "auto" (the incoming mail's) or one of the five UI
// languages.
namespace norva::mail {

bool isReplyLanguage(const std::string& value);
std::string replyLanguage(Connection& connection, const Identity& identity);
void setReplyLanguage(Connection& connection, const Identity& identity, const std::string& language, TimePoint now);

}  // namespace norva::mail
