#include "oauth/Providers.h"

#include <array>

namespace norva::oauth {

const Provider* findProvider(std::string_view key) {
  static constexpr std::array<Provider, 4> providers{{
      {"microsoft", ProviderKind::signOn, "Microsoft"},
      {"apple", ProviderKind::signOn, "Apple"},
      {"outlook", ProviderKind::mailbox, "Microsoft 365"},
      {"gmail", ProviderKind::mailbox, "Google"},
  }};
  for (const auto& provider : providers) {
    if (provider.key == key) return &provider;
  }
  return nullptr;
}

}  // namespace norva::oauth
