#pragma once

#include <functional>
#include <string>
#include <vector>

// Which machines the crawler may talk to. A site's name is resolved by the crawler itself, every
// address it resolves to is checked, and the connection goes to a checked address: a name that
// resolves to a public address once and to a private one the next time (DNS rebinding) never
// reaches the private one.
namespace norva::website {

// Numeric addresses ("93.184.216.34", "2a00:1450::1") of a host name; empty when it has none.
using Resolver = std::function<std::vector<std::string>(const std::string& host)>;
Resolver systemResolver();

// False for loopback, private, link-local, shared, documentation, multicast, reserved and
// unspecified addresses (IPv4, IPv6, and IPv4 carried inside IPv6), and for text that is no
// numeric address.
bool isPublicAddress(const std::string& numericAddress);

struct HostCheck {
  std::string connectTo;  // the numeric address to connect to; empty when refused
  std::string problem;    // a sentence for the user when refused
};

// Resolves `host` (a name or a numeric address) and checks every address it resolves to; with
// `allowPrivate` only the resolution itself must succeed.
HostCheck checkHost(const std::string& host, bool allowPrivate, const Resolver& resolve);

}  // namespace norva::website
