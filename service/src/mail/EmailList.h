#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::mail {

enum class SortBy { date, priority, sender };

// One page of GET /emails. Every value reaches SQL as a bound parameter; the options only choose
// among fixed pieces of the statement.
struct EmailListQuery {
  std::int64_t page = 1;
  std::int64_t limit = 20;
  std::string search;                      // words the message must contain (prefixes)
  std::vector<std::string> excludeLabels;  // none of these labels
  std::vector<std::string> tags;           // at least one of these labels, when given
  std::string folder = "inbox";            // stored folder value: a system type or a custom id
  SortBy sortBy = SortBy::date;
  bool ascending = false;
  bool unreadFirst = false;
  bool includeSnippet = true;
  std::string language = "da";  // of the summaries
};

nlohmann::json listEmails(Connection& connection, const Identity& identity, const EmailListQuery& query);

}  // namespace norva::mail
