#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Clock.h"

namespace norva {
class Connection;
}

namespace norva::oauth {

// Which accounts a sign-on provider has signed in, and which of them it created without a
// password: only those may be signed in by the provider's page alone.
class SignOnIdentities {
 public:
  // None when the provider never signed the user in.
  static std::optional<bool> isPasswordless(Connection& connection, std::string_view provider,
                                            const std::string& userId);
  // Keeps an existing link as it is.
  static void link(Connection& connection, std::string_view provider, const std::string& userId,
                   bool passwordless, TimePoint now);
};

}  // namespace norva::oauth
