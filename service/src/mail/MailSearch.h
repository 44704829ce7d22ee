#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::mail {

// The AI search: any word may match; ranked by the full-text index's bm25 with the subject
// weighing most, a subject equal to the query first. Each result carries a short `match_reason`
// in `language` ("da", "en", "no", "sv", "de") naming where the words were found.
nlohmann::json smartSearch(Connection& connection, const Identity& identity, const std::string& text,
                           std::int64_t limit, const std::string& language);

// The mailbox search for context e-mails: every word must match, newest first, in every folder
// but the trash; each result with the first 500 letters of its plain body.
nlohmann::json searchMailbox(Connection& connection, const Identity& identity, const std::string& text,
                             std::int64_t maxResults, const std::string& language);

}  // namespace norva::mail
