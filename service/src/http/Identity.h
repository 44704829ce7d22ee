#pragma once

#include <string>

namespace norva {

// Who is calling, as the access token says. Handlers scope every query with these two ids.
struct Identity {
  std::string tenantId;
  std::string userId;
  std::string accessTokenHash;
};

}  // namespace norva
