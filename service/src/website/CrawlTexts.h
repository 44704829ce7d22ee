#pragma once

#include <map>
#include <string>
#include <string_view>

// What went wrong with a website address or crawl, kept as a code with its values (a host, a
// status) and worded only when shown, in the language of the request that reads it.
namespace norva::website {

struct Problem {
  std::string code;
  std::map<std::string, std::string> values;

  bool empty() const { return code.empty(); }
  bool operator==(const Problem&) const = default;
};

namespace problem {
inline constexpr const char* noAddress = "no_address";                 // the field was blank
inline constexpr const char* notHttp = "not_http";                     // another scheme
inline constexpr const char* credentials = "credentials";              // user:password@
inline constexpr const char* invalidAddress = "invalid_address";
inline constexpr const char* hostNotFound = "host_not_found";          // {host}
inline constexpr const char* notPublic = "not_public";                 // {host}
inline constexpr const char* unreachable = "unreachable";              // {url}
inline constexpr const char* robotsUnreadable = "robots_unreadable";   // {status}
inline constexpr const char* robotsDisallow = "robots_disallow";       // {url}
inline constexpr const char* httpStatus = "http_status";               // {status} {url}
inline constexpr const char* notHtml = "not_html";                     // {type} {url}
inline constexpr const char* tooSlow = "too_slow";                     // {url}
inline constexpr const char* unreadable = "unreadable";                // {url}
inline constexpr const char* redirectLoop = "redirect_loop";           // {url}
inline constexpr const char* tooManyRedirects = "too_many_redirects";  // {url}
inline constexpr const char* offSite = "off_site";                     // {host}
inline constexpr const char* alreadyCrawled = "already_crawled";
inline constexpr const char* noPages = "no_pages";
inline constexpr const char* stopped = "stopped";
inline constexpr const char* internal = "internal";
}  // namespace problem

// The sentence for the user in "da", "en", "no", "sv" or "de" (anything else: Danish). An
// unknown code (an older service's) reads as the general failure.
std::string describe(const Problem& problem, std::string_view language);

// The stored form: {"code": ..., "values": {...}}.
std::string storedProblem(const Problem& problem);
Problem readStoredProblem(const std::string& stored);

}  // namespace norva::website
