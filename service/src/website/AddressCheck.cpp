/*
 * Decides whether a host may be contacted by turning its name into numeric addresses and testing
 * the bytes of each against blocked ranges. checkHost drives this: it calls the resolver it is
 * given and passes each result to isPublicAddress, which parses the text and picks the IPv4 or
 * IPv6 test. No state is kept between calls, so a caller has to connect to the returned address
 * instead of resolving the name again.
 */
#include "website/AddressCheck.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace norva::website {

namespace {

bool publicV4(const std::uint8_t* a) {
  const auto in = [&](std::uint32_t network, int bits) {
    const std::uint32_t value = (std::uint32_t{a[0]} << 24) | (std::uint32_t{a[1]} << 16) | (std::uint32_t{a[2]} << 8) | a[3];
    // Shifting a 32-bit value by 32 is undefined in C++, so a prefix of zero bits gets its mask
    // separately.
    const std::uint32_t mask = bits == 0 ? 0 : ~std::uint32_t{0} << (32 - bits);
    return (value & mask) == (network & mask);
  };
  constexpr auto ip = [](std::uint32_t a0, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3) {
    return (a0 << 24) | (a1 << 16) | (a2 << 8) | a3;
  };
  return !(in(ip(0, 0, 0, 0), 8) || in(ip(10, 0, 0, 0), 8) || in(ip(100, 64, 0, 0), 10) ||
           in(ip(127, 0, 0, 0), 8) || in(ip(169, 254, 0, 0), 16) || in(ip(172, 16, 0, 0), 12) ||
           in(ip(192, 0, 0, 0), 24) || in(ip(192, 0, 2, 0), 24) || in(ip(192, 88, 99, 0), 24) ||
           in(ip(192, 168, 0, 0), 16) || in(ip(198, 18, 0, 0), 15) || in(ip(198, 51, 100, 0), 24) ||
           in(ip(203, 0, 113, 0), 24) || in(ip(224, 0, 0, 0), 4) || in(ip(240, 0, 0, 0), 4));
}

bool publicV6(const std::uint8_t* a) {
  static constexpr std::array<std::uint8_t, 12> mappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  static constexpr std::array<std::uint8_t, 12> nat64Prefix{0, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0};
  // IPv4 inside IPv6: judged as the IPv4 address it carries.
  if (std::memcmp(a, mappedPrefix.data(), 12) == 0 || std::memcmp(a, nat64Prefix.data(), 12) == 0) {
    return publicV4(a + 12);
  }
  // Here the IPv4 address sits in bytes 2 to 5: 2002:c0a8:0101:: carries 192.168.1.1. This has to
  // come before the 2000::/3 test, which such an address would pass.
  if (a[0] == 0x20 && a[1] == 0x02) return publicV4(a + 2);  // 6to4
  // Global unicast only (2000::/3), without Teredo, ORCHID and documentation space.
  if ((a[0] & 0xe0) != 0x20) return false;
  if (a[0] == 0x20 && a[1] == 0x01) {
    if (a[2] == 0x00 && a[3] == 0x00) return false;           // 2001::/32 Teredo
    if (a[2] == 0x0d && a[3] == 0xb8) return false;           // 2001:db8::/32 documentation
    if (a[2] == 0x00 && (a[3] & 0xf0) == 0x10) return false;  // 2001:10::/28 ORCHID
    if (a[2] == 0x00 && (a[3] & 0xf0) == 0x20) return false;  // 2001:20::/28 ORCHIDv2
  }
  return true;
}

}  // namespace

bool isPublicAddress(const std::string& numericAddress) {
  std::array<std::uint8_t, 16> bytes{};
  // inet_pton takes only full dotted IPv4 text, so a host name or a short form such as "127.1"
  // fails both parses and counts as not public.
  if (inet_pton(AF_INET, numericAddress.c_str(), bytes.data()) == 1) return publicV4(bytes.data());
  if (inet_pton(AF_INET6, numericAddress.c_str(), bytes.data()) == 1) return publicV6(bytes.data());
  return false;
}

Resolver systemResolver() {
  return [](const std::string& host) {
    std::vector<std::string> addresses;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return addresses;
    for (auto* entry = found; entry != nullptr; entry = entry->ai_next) {
      std::array<char, INET6_ADDRSTRLEN> text{};
      const void* raw = entry->ai_family == AF_INET
                            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr)
                            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr);
      if ((entry->ai_family == AF_INET || entry->ai_family == AF_INET6) &&
          inet_ntop(entry->ai_family, raw, text.data(), text.size()) != nullptr) {
        addresses.emplace_back(text.data());
      }
    }
    freeaddrinfo(found);
    return addresses;
  };
}

HostCheck checkHost(const std::string& host, bool allowPrivate, const Resolver& resolve) {
  const auto addresses = resolve(host);
  if (addresses.empty()) return {"", "The website " + host + " could not be found"};
  if (!allowPrivate) {
    // One address that is not public refuses the whole host, even when the others are public.
    for (const auto& address : addresses) {
      if (!isPublicAddress(address)) {
        return {"", "Only public websites can be crawled; " + host + " points to a private or local address"};
      }
    }
  }
  return {addresses.front(), ""};
}

}  // namespace norva::website
