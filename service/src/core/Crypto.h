#pragma once

#include <string>
#include <string_view>

namespace norva {

// libsodium must be initialised once before any of these; the service does it at start.
void initializeCrypto();

// A fresh random identifier in the textual UUID version 4 form.
std::string newId();

// A URL-safe random token carrying `bytes` bytes of entropy.
std::string randomToken(std::size_t bytes = 32);

// Hex SHA-256; tokens are stored only in this form.
std::string sha256Hex(std::string_view text);

}  // namespace norva
