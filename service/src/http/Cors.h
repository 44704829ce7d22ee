#pragma once

#include <set>
#include <string>
#include <vector>

#include "http/Exchange.h"

namespace norva {

// Cross-origin access for the UI's own page origins only.
// "scheme://host[:port]" of an address: what a browser sends as Origin for pages under it.
std::string originOf(const std::string& address);
// "host[:port]" of an address, as a Host header names it.
std::string hostOf(const std::string& address);

class CorsPolicy {
 public:
  // The desktop page and the development server, plus `extraOrigins` (--allow-origin).
  explicit CorsPolicy(const std::vector<std::string>& extraOrigins);

  bool allows(const std::string& origin) const { return origins_.count(origin) > 0; }
  void allow(const std::string& origin) { origins_.insert(origin); }
  // Headers of an answer to an allowed origin.
  void addHeaders(Response& response, const std::string& origin) const;
  // Headers of an answer to an allowed preflight request.
  void addPreflightHeaders(Response& response, const std::string& origin) const;

 private:
  std::set<std::string> origins_;
};

}  // namespace norva
