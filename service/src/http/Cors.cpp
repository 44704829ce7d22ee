#include "http/Cors.h"

#include <httplib.h>

namespace norva {

std::string originOf(const std::string& address) {
  const auto scheme = address.find("://");
  if (scheme == std::string::npos) return address;
  return address.substr(0, address.find('/', scheme + 3));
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

void CorsPolicy::addHeaders(httplib::Response& response, const std::string& origin) const {
  response.set_header("Access-Control-Allow-Origin", origin);
  response.set_header("Vary", "Origin");
  response.set_header("Access-Control-Expose-Headers",
                      "Content-Disposition, Content-Length, Retry-After");
}

void CorsPolicy::addPreflightHeaders(httplib::Response& response,
                                     const std::string& origin) const {
  addHeaders(response, origin);
  response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
  response.set_header("Access-Control-Allow-Headers",
                      "Authorization, Content-Type, X-Tenant-ID, X-User-ID, X-Language");
  response.set_header("Access-Control-Max-Age", "600");
}

}  // namespace norva
