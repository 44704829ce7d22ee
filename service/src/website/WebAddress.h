#pragma once

#include <optional>
#include <string>
#include <string_view>

// Web addresses as the crawler follows them: parsed, made absolute against the page they were
// found on, and reduced to one spelling so that a page is fetched once.
namespace norva::website {

struct WebAddress {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case, ASCII (international names in punycode), IPv6 without brackets
  int port = 0;
  std::string target;  // path and query, never empty ("/" at least), no fragment

  // "https://example.dk/om-os?x=1"; the port only when it is not the scheme's own.
  std::string text() const;
  // host[:port] as a Host header and a link's origin carry it.
  std::string authority() const;
  std::string path() const;  // the target without its query
  bool operator==(const WebAddress&) const = default;
};

// Why an address typed by the user cannot be crawled, as a sentence; empty when it can.
struct ParsedAddress {
  std::optional<WebAddress> address;
  std::string problem;
};

// Parses an absolute address. Without a scheme ("norva.dk/priser") https is meant; any scheme
// other than http and https, a user name or password, or a malformed host is refused.
ParsedAddress parseAddress(std::string_view text);

// The absolute address a link on the page at `base` points to; none for links the crawler never
// follows (mailto:, javascript:, tel:, another scheme, malformed).
std::optional<WebAddress> resolveLink(const WebAddress& base, std::string_view link);

// The host without a leading "www.", as the site is named to the user.
std::string siteDomain(const std::string& host);

// Pages of one site: the same host (with or without "www."), the same port, except that http
// and https on their own ports count as one site.
bool sameSite(const WebAddress& a, const WebAddress& b);

}  // namespace norva::website
