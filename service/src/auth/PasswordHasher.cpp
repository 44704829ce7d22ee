#include "auth/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

#include "http/HttpError.h"

namespace norva {

std::string hashPassword(std::string_view password) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return hash;
}

bool verifyPassword(const std::string& hash, std::string_view password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verifyAgainstNothing(std::string_view password) {
  static const std::string decoy = hashPassword("decoy password that nobody has");
  verifyPassword(decoy, password);
}

void checkNewPassword(std::string_view password) {
  // Counted in characters, not bytes, as the UI counts them.
  std::size_t characters = 0;
  for (unsigned char byte : password) characters += (byte & 0xC0) != 0x80;
  if (characters < minimumPasswordLength) {
    throw invalidField("Password must be at least 8 characters");
  }
  if (password.size() > maximumPasswordLength) {
    throw invalidField("Password must be at most 1024 characters");
  }
}

}  // namespace norva
