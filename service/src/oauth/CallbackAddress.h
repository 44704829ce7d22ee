#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norva::oauth {

// The deep link that ends a consent flow in the program: norva://oauth-callback/<provider>?…,
// every value percent-encoded. It can carry tokens: it is never logged.
std::string callbackAddress(std::string_view provider,
                            const std::vector<std::pair<std::string, std::string>>& parameters);

std::string percentEncode(std::string_view text);

}  // namespace norva::oauth
