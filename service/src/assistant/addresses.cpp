#include "assistant/addresses.h"

#include <algorithm>
#include <vector>

#include "assistant/text_tools.h"

namespace norva::assistant {
namespace {

bool isAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string addressOf(std::string_view fromOrAddress) {
  const auto open = fromOrAddress.rfind('<');
  const auto close = fromOrAddress.rfind('>');
  if (open != std::string_view::npos && close != std::string_view::npos && close > open) {
    return toLower(trim(fromOrAddress.substr(open + 1, close - open - 1)));
  }
  return toLower(trim(fromOrAddress));
}

std::string domainOfAddress(std::string_view address) {
  const auto clean = addressOf(address);
  const auto at = clean.rfind('@');
  return at == std::string::npos ? std::string() : clean.substr(at + 1);
}

std::string localPartOf(std::string_view address) {
  const auto clean = addressOf(address);
  const auto at = clean.rfind('@');
  return at == std::string::npos ? clean : clean.substr(0, at);
}

std::string hostOfUrl(std::string_view url) {
  auto text = toLower(trim(url));
  bool hadScheme = false;
  for (std::string_view scheme : {"https://", "http://"}) {
    if (startsWith(text, scheme)) {
      text = text.substr(scheme.size());
      hadScheme = true;
    }
  }
  auto host = text.substr(0, text.find_first_of("/?#"));
  // "https://microsoft.com@evil.example/..." really goes to evil.example.
  if (const auto at = host.rfind('@'); at != std::string::npos) {
    if (!hadScheme) return {};
    host = host.substr(at + 1);
  }
  host = host.substr(0, host.find(':'));
  if (host.empty() || host.find('.') == std::string::npos) return {};
  for (const char c : host) {
    if (!isAsciiAlnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return {};
  }
  const auto lastLabel = host.substr(host.rfind('.') + 1);
  const bool numeric = lastLabel.find_first_not_of("0123456789") == std::string::npos;
  if (!numeric && lastLabel.size() < 2) return {};
  if (!hadScheme && numeric) return {};
  return host;
}

std::string registrableDomain(std::string_view host) {
  std::vector<std::string_view> labels;
  std::size_t start = 0;
  while (start <= host.size()) {
    const auto dot = host.find('.', start);
    labels.push_back(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (labels.size() <= 2) return std::string(host);
  if (labels.back().find_first_not_of("0123456789") == std::string_view::npos) {
    return std::string(host);  // an IP address
  }
  const auto secondLevel =
      std::string(labels[labels.size() - 2]) + "." + std::string(labels.back());
  static const std::vector<std::string_view> publicSecondLevels{
      "co.uk", "org.uk", "ac.uk", "gov.uk", "com.au", "co.nz", "co.jp", "com.br", "co.za"};
  const bool threeLabels = std::find(publicSecondLevels.begin(), publicSecondLevels.end(),
                                     secondLevel) != publicSecondLevels.end();
  std::string out;
  for (std::size_t i = labels.size() - (threeLabels ? 3 : 2); i < labels.size(); ++i) {
    if (!out.empty()) out += '.';
    out += labels[i];
  }
  return out;
}

}  // namespace norva::assistant
