#include "assistant/reply_parts.h"

#include <array>

#include "assistant/text_tools.h"

namespace norva::assistant {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool isReplyHeader(const std::vector<std::string_view>& lines, std::size_t index) {
  const auto line = toLower(trim(lines[index]));
  auto nextContains = [&](std::string_view needle) {
    for (std::size_t next = index + 1; next < lines.size() && next <= index + 3; ++next) {
      if (toLower(lines[next]).find(needle) != std::string::npos) return true;
    }
    return false;
  };
  if (startsWith(line, ">")) return true;
  if (startsWith(line, "den ") && line.find(" kl.") != std::string::npos &&
      line.find("skrev") != std::string::npos) {
    return true;
  }
  if (startsWith(line, "on ") && (endsWith(line, "wrote:") || nextContains("wrote:"))) return true;
  for (std::string_view marker : {"-----original message", "-----oprindelig meddelelse",
                                  "---------- forwarded message", "---------- videresendt"}) {
    if (startsWith(line, marker)) return true;
  }
  if (startsWith(line, "fra:") && nextContains("sendt:")) return true;
  if (startsWith(line, "from:") && nextContains("sent:")) return true;
  return false;
}

// Length of one leading prefix such as "SV: " or "Re[2]: ", 0 when there is none.
std::size_t prefixLength(std::string_view subject) {
  static constexpr std::array<std::string_view, 9> kPrefixes{"re", "sv", "vs",   "fwd", "fw",
                                                             "aw", "wg", "antw", "vb"};
  const auto lower = toLower(subject);
  for (const auto prefix : kPrefixes) {
    if (lower.compare(0, prefix.size(), prefix) != 0) continue;
    auto pos = prefix.size();
    if (pos < lower.size() && (lower[pos] == '[' || lower[pos] == '(')) {
      const auto close = lower.find_first_of("])", pos);
      if (close == std::string::npos) continue;
      pos = close + 1;
    }
    while (pos < lower.size() && lower[pos] == ' ') ++pos;
    if (pos < lower.size() && lower[pos] == ':') {
      ++pos;
      while (pos < lower.size() && lower[pos] == ' ') ++pos;
      return pos;
    }
  }
  return 0;
}

}  // namespace

std::string stripQuotedText(std::string_view text) {
  const auto lines = splitLines(text);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (isReplyHeader(lines, i)) break;
    const auto line = trim(lines[i]);
    // Outlook puts a rule of underscores above its "Fra:/From:" block.
    if (line.size() >= 10 && line.find_first_not_of('_') == std::string::npos) break;
    out += lines[i];
    out += '\n';
  }
  auto stripped = trim(out);
  return stripped.empty() ? trim(text) : stripped;
}

std::string stripSubjectPrefixes(std::string_view subject) {
  auto rest = trim(subject);
  for (auto length = prefixLength(rest); length > 0; length = prefixLength(rest)) {
    rest = trim(std::string_view(rest).substr(length));
  }
  return rest;
}

bool hasReplyPrefix(std::string_view subject) { return prefixLength(trim(subject)) > 0; }

}  // namespace norva::assistant
