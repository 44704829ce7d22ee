/*
 * Turns typed addresses and page links into one normal form, so that equal pages compare equal. A
 * link is first written out as an absolute address against its base page and then goes through the
 * same parser as typed input, so both get the same host, port and path treatment. The parser
 * checks scheme, authority and port in turn, stops at the first problem, and cleans the path last.
 * The site comparison expects hosts already normalised this way.
 */
#include "website/WebAddress.h"

#include <arpa/inet.h>
#include <unicode/uidna.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "assistant/text_tools.h"

namespace norva::website {

namespace {

std::string_view trim(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

int defaultPort(const std::string& scheme) { return scheme == "https" ? 443 : 80; }

// "scheme:" at the start of a reference (RFC 3986 letters), or empty.
std::string schemeOf(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  if (std::isalpha(static_cast<unsigned char>(text[0])) == 0) return {};
  // A "/" or "?" before the colon ends the search without a scheme, so "page/a:b" counts as a
  // relative reference.
  for (std::size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return {};
  }
  return assistant::toLower(text.substr(0, colon));
}

// International names to their ASCII form through ICU; none when the name is not valid.
std::optional<std::string> asciiHost(const std::string& host) {
  const bool ascii = std::all_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  std::string name = host;
  if (!ascii) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* idna = uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    // Nontransitional processing keeps letters such as "ß" distinct instead of mapping them to
    // "ss".
    if (U_FAILURE(status)) return std::nullopt;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    std::vector<char> out(256);
    const auto length = uidna_nameToASCII_UTF8(idna, host.data(), static_cast<int32_t>(host.size()), out.data(),
                                               static_cast<int32_t>(out.size()), &info, &status);
    uidna_close(idna);
    // ICU reports invalid names in `info.errors` while `status` can still be a success, so both
    // are checked. A result too long for the 256 bytes sets a failure status and is refused as
    // well.
    if (U_FAILURE(status) || info.errors != 0 || length <= 0) return std::nullopt;
    name.assign(out.data(), static_cast<std::size_t>(length));
  }
  name = assistant::toLower(name);
  // "example.dk." and "example.dk" become one host; the dot goes before the length check so that
  // it does not count towards the 253.
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (name.empty() || name.size() > 253) return std::nullopt;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-' && c != '.' && c != '_') return std::nullopt;
  }
  if (name.find("..") != std::string::npos || name.front() == '.') return std::nullopt;
  return name;
}

// Bytes a request line cannot carry as they are become %XX; existing escapes stay.
std::string encodeTarget(std::string_view target) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string result;
  for (const char c : target) {
    const auto byte = static_cast<unsigned char>(c);
    // "%" is not in this list, so a link already holding "%20" is not escaped twice. A raw space
    // becomes "%20" and the UTF-8 bytes of "ø" become "%C3%B8".
    if (byte <= 0x20 || byte >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
        c == '{' || c == '|' || c == '}') {
      result += '%';
      result += hex[byte >> 4];
      result += hex[byte & 0xf];
    } else {
      result += c;
    }
  }
  return result;
}

// RFC 3986 5.2.4 on the path part; the query is left alone.
std::string withoutDotSegments(const std::string& target) {
  const auto queryStart = target.find('?');
  const std::string path = target.substr(0, queryStart);
  const std::string query = queryStart == std::string::npos ? "" : target.substr(queryStart);
  std::vector<std::string> segments;
  std::size_t start = 1;  // after the leading "/"
  bool trailingSlash = false;
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const auto segment = path.substr(start, end - start);
    // A final "." or ".." names a directory, so its slash has to be put back: "/a/b/.." leaves the
    // segment "a" and gives "/a/".
    trailingSlash = end == path.size() && (segment == "." || segment == "..");
    if (segment == "..") {
      // At the root there is nothing to remove, so "/../a" gives "/a".
      if (!segments.empty()) segments.pop_back();
    } else if (segment != ".") {
      // Empty segments are kept. The one after a final slash is what preserves "/a/" as distinct
      // from "/a".
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string result;
  for (const auto& segment : segments) result += "/" + segment;
  if (result.empty() || trailingSlash) result += "/";
  return result + query;
}

}  // namespace

std::string WebAddress::authority() const {
  const std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return port == defaultPort(scheme) ? name : name + ":" + std::to_string(port);
}

std::string WebAddress::text() const { return scheme + "://" + authority() + target; }

std::string WebAddress::path() const { return target.substr(0, target.find('?')); }

// On failure the address is empty and the problem is filled; on success it is the other way round.
ParsedAddress parseAddress(std::string_view input) {
  auto text = trim(input);
  if (text.empty()) return {std::nullopt, {problem::noAddress, {}}};
  std::string owned(text);
  const auto scheme = schemeOf(text);
  if (owned.find("://") == std::string::npos) {
    // "localhost:8080/x" is a host and a port; "mailto:x" is another scheme.
    const bool hostAndPort = !scheme.empty() && owned.size() > scheme.size() + 1 &&
                             std::isdigit(static_cast<unsigned char>(owned[scheme.size() + 1])) != 0;
    if (!scheme.empty() && !hostAndPort) return {std::nullopt, {problem::notHttp, {}}};
    owned = "https://" + owned;
  } else if (scheme != "http" && scheme != "https") {
    return {std::nullopt, {problem::notHttp, {}}};
  }
  WebAddress address;
  // Read again from `owned`, because `scheme` is empty or holds the host name when https was put
  // in front.
  address.scheme = assistant::toLower(owned.substr(0, owned.find(':')));
  // `rest`, `authority` and the host and port parts are views into `owned`, which must not change
  // from here on.
  const auto rest = std::string_view(owned).substr(owned.find("://") + 3);
  const auto authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const auto authority = rest.substr(0, authorityEnd);
  // Only the authority is searched, so an "@" in the path, as in "example.dk/@shop", is accepted.
  if (authority.find('@') != std::string_view::npos) {
    return {std::nullopt, {problem::credentials, {}}};
  }
  std::string_view hostPart = authority;
  std::string_view portPart;
  // An IPv6 literal has colons of its own, so the port is looked for only after the closing
  // bracket.
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return {std::nullopt, {problem::invalidAddress, {}}};
    hostPart = authority.substr(1, close - 1);
    const auto after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return {std::nullopt, {problem::invalidAddress, {}}};
      portPart = after.substr(1);
    }
    in6_addr ignored{};
    // `inet_pton` needs a terminated string, which a view into the address is not.
    const std::string literal(hostPart);
    if (inet_pton(AF_INET6, literal.c_str(), &ignored) != 1) {
      return {std::nullopt, {problem::invalidAddress, {}}};
    }
    address.host = assistant::toLower(literal);
  } else {
    const auto colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
      hostPart = authority.substr(0, colon);
      portPart = authority.substr(colon + 1);
    }
    if (hostPart.find('%') != std::string_view::npos) return {std::nullopt, {problem::invalidAddress, {}}};
    const auto host = asciiHost(std::string(hostPart));
    if (!host) return {std::nullopt, {problem::invalidAddress, {}}};
    address.host = *host;
  }
  address.port = defaultPort(address.scheme);
  if (!portPart.empty()) {
    int port = 0;
    // The whole port must be digits: "80x" stops early and is refused, as are 0, 65536 and numbers
    // too large for an int. An empty port, as in "example.dk:", keeps the default.
    const auto [end, error] = std::from_chars(portPart.data(), portPart.data() + portPart.size(), port);
    if (error != std::errc() || end != portPart.data() + portPart.size() || port < 1 || port > 65535) {
      return {std::nullopt, {problem::invalidAddress, {}}};
    }
    address.port = port;
  }
  auto target = std::string(rest.substr(authorityEnd));
  target = target.substr(0, target.find('#'));
  // "example.dk" and "example.dk#top" both get "/", and "example.dk?x=1" gets "/?x=1", which keeps
  // the target starting with a slash as the dot removal expects.
  if (target.empty() || target.front() == '?') target = "/" + target;
  address.target = withoutDotSegments(encodeTarget(target));
  return {address, {}};
}

std::optional<WebAddress> resolveLink(const WebAddress& base, std::string_view link) {
  std::string reference;
  for (const char c : trim(link)) {
    if (c != '\t' && c != '\n' && c != '\r') reference += c;
  }
  reference = reference.substr(0, reference.find('#'));
  // An empty link or a bare "#section" points into the same page, so there is nothing to fetch.
  if (reference.empty()) return std::nullopt;
  const auto scheme = schemeOf(reference);
  std::string absolute;
  if (!scheme.empty()) {
    if (scheme != "http" && scheme != "https") return std::nullopt;
    // Forms such as "https:page" without slashes are dropped rather than resolved against the
    // base.
    if (reference.compare(scheme.size() + 1, 2, "//") != 0) return std::nullopt;
    absolute = reference;
  } else if (reference.rfind("//", 0) == 0) {
    absolute = base.scheme + ":" + reference;
  } else {
    std::string target;
    if (reference.front() == '/') {
      target = reference;
    } else if (reference.front() == '?') {
      target = base.path() + reference;
    } else {
      const auto path = base.path();
      // Everything after the base path's last slash is replaced: "item" on "/shop/list" gives
      // "/shop/item". Any ".." in the reference is resolved later by the parser.
      target = path.substr(0, path.rfind('/') + 1) + reference;
    }
    absolute = base.scheme + "://" + base.authority() + target;
  }
  auto parsed = parseAddress(absolute);
  return parsed.address;
}

std::string siteDomain(const std::string& host) {
  return host.rfind("www.", 0) == 0 && host.size() > 4 ? host.substr(4) : host;
}

bool sameSite(const WebAddress& a, const WebAddress& b) {
  if (siteDomain(a.host) != siteDomain(b.host)) return false;
  if (a.port == b.port) return true;
  // Ports 80 under http and 443 under https pass here, while http on 8080 and https on 443 do not.
  return a.port == defaultPort(a.scheme) && b.port == defaultPort(b.scheme);
}

}  // namespace norva::website
