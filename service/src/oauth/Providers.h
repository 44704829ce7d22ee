#pragma once

#include <string_view>

namespace norva::oauth {

enum class ProviderKind {
  signOn,   // signs a user in to Norva (and creates the account on first use)
  mailbox,  // connects the signed-in user's mailbox and calendar
};

struct Provider {
  std::string_view key;   // the path segment and the deep link's provider: "microsoft", "outlook"
  ProviderKind kind;
  std::string_view name;  // as the consent page names the provider
};

// None for a key no consent page exists for.
const Provider* findProvider(std::string_view key);

}  // namespace norva::oauth
