#include "http/Cors.h"

namespace norva {

std::string originOf(const std::string& address) {
  const auto scheme = address.find("://");
  if (scheme == std::string::npos) return address;
  return address.substr(0, address.find('/', scheme + 3));
}

std::string hostOf(const std::string& address) {
  const auto scheme = address.find("://");
  const auto start = scheme == std::string::npos ? 0 : scheme + 3;
  std::string authority = address.substr(start, address.find_first_of("/?#", start) - start);
  const auto at = authority.rfind('@');
  return at == std::string::npos ? authority : authority.substr(at + 1);
}

CorsPolicy::CorsPolicy(const std::vector<std::string>& extraOrigins)
    : origins_{"norva-app://app", "http://localhost:1420"} {
  for (const auto& origin : extraOrigins) {
    // "http://x:1/" and "http://x:1" name the same origin; browsers send the latter.
    std::string normal = origin;
    while (!normal.empty() && normal.back() == '/') normal.pop_back();
    if (!normal.empty()) origins_.insert(normal);
  }
}

void CorsPolicy::addHeaders(Response& response, const std::string& origin) const {
  response.setHeader("Access-Control-Allow-Origin", origin);
  response.setHeader("Vary", "Origin");
  response.setHeader("Access-Control-Expose-Headers",
                      "Content-Disposition, Content-Length, Retry-After");
}

void CorsPolicy::addPreflightHeaders(Response& response,
                                     const std::string& origin) const {
  addHeaders(response, origin);
  response.setHeader("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
  response.setHeader("Access-Control-Allow-Headers",
                      "Authorization, Content-Type, X-Tenant-ID, X-User-ID, X-Language");
  response.setHeader("Access-Control-Max-Age", "600");
}

}  // namespace norva
