#include "assistant/text_tools.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace norva::assistant {
namespace {

bool isAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Any byte of a multi-byte UTF-8 sequence counts as part of a word: mail letters outside ASCII
// (æ, ø, å, é ...) are letters, and we never split inside one.
bool isWordByte(unsigned char c) { return isAsciiAlnum(c) || c >= 0x80; }

bool isUpperStart(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return false;
  const auto c = static_cast<unsigned char>(text[pos]);
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '"' || c == '-') return true;
  if (c == 0xC3 && pos + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[pos + 1]);
    return next >= 0x80 && next <= 0x9E;
  }
  return false;
}

void appendUtf8(std::string& out, unsigned long codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x110000) {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Decodes the entity starting at html[pos] ('&'); returns the characters consumed, 0 if none.
std::size_t decodeEntity(std::string_view html, std::size_t pos, std::string& out) {
  const auto end = html.find(';', pos);
  if (end == std::string_view::npos || end - pos > 10) return 0;
  const std::string name(html.substr(pos + 1, end - pos - 1));
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> named{{
      {"nbsp", " "},   {"amp", "&"},     {"lt", "<"},      {"gt", ">"},        {"quot", "\""},
      {"apos", "'"},   {"aelig", "æ"},   {"oslash", "ø"},  {"aring", "å"},     {"AElig", "Æ"},
      {"Oslash", "Ø"}, {"Aring", "Å"},   {"eacute", "é"},  {"hellip", "…"},    {"ndash", "–"},
      {"mdash", "—"},  {"euro", "€"},    {"copy", "©"},
  }};
  for (const auto& [entity, text] : named) {
    if (name == entity) {
      out += text;
      return end - pos + 1;
    }
  }
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    try {
      const auto codePoint = std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10);
      appendUtf8(out, codePoint == 0xA0 ? ' ' : codePoint);
      return end - pos + 1;
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

std::string tagName(std::string_view tag) {
  std::string name;
  std::size_t i = 0;
  if (i < tag.size() && tag[i] == '/') name += tag[i++];
  while (i < tag.size() && isAsciiAlnum(static_cast<unsigned char>(tag[i]))) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i++])));
  }
  return name;
}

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
  static constexpr std::array<std::string_view, 9> kPrefixes{"re", "sv", "vs", "fwd", "fw",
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

std::string toLower(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
      ++i;
    }
  }
  return out;
}

std::string trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && isSpace(text[start])) ++start;
  while (end > start && isSpace(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

std::string collapseWhitespace(std::string_view text, bool keepNewlines) {
  std::string out;
  int pendingNewlines = 0;
  bool pendingSpace = false;
  for (const char c : text) {
    if (c == '\n' && keepNewlines) {
      ++pendingNewlines;
      pendingSpace = false;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      pendingSpace = true;
    } else {
      if (!out.empty()) {
        if (pendingNewlines > 0) {
          out.append(static_cast<std::size_t>(std::min(pendingNewlines, 2)), '\n');
        } else if (pendingSpace) {
          out += ' ';
        }
      }
      pendingNewlines = 0;
      pendingSpace = false;
      out += c;
    }
  }
  return out;
}

std::string htmlToText(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  const auto lower = toLower(html);
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      const auto close = html.find('>', i);
      if (close == std::string_view::npos) break;
      const auto name = tagName(html.substr(i + 1, close - i - 1));
      if (name == "script" || name == "style" || name == "head") {
        const auto end = lower.find("</" + name, close);
        i = end == std::string::npos ? html.size() : lower.find('>', end);
        i = i == std::string::npos ? html.size() : i + 1;
        continue;
      }
      if (name == "br") {
        out += '\n';
      } else if (name == "/p" || name == "/h1" || name == "/h2" || name == "/h3" ||
                 name == "/blockquote" || name == "/table") {
        out += "\n\n";
      } else if (name == "/div" || name == "/li" || name == "/tr" || name == "/h4") {
        out += '\n';
      } else {
        out += ' ';
      }
      i = close + 1;
    } else if (c == '&') {
      const auto used = decodeEntity(html, i, out);
      if (used == 0) out += c;
      i += used == 0 ? 1 : used;
    } else {
      out += c;
      ++i;
    }
  }
  return collapseWhitespace(out, true);
}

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

std::vector<std::string> splitSentences(std::string_view text) {
  static const std::vector<std::string_view> abbreviations{
      "kl", "nr", "d", "ca", "evt", "inkl", "ekskl", "bl.a", "f.eks", "mht", "pga", "jf", "tlf",
      "st", "dr", "mr", "mrs", "ms", "vs", "e.g", "i.e", "etc", "no", "ang", "mvh", "vedr"};
  std::vector<std::string> sentences;
  std::string current;
  auto flush = [&] {
    auto sentence = trim(current);
    if (!sentence.empty()) sentences.push_back(std::move(sentence));
    current.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      const auto before = trim(current);
      std::size_t next = i + 1;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
      const bool blankLine = next < text.size() && text[next] == '\n';
      const bool punctuated = !before.empty() && std::string_view(",:;.!?").find(before.back()) !=
                                                     std::string_view::npos;
      if (blankLine || punctuated || isUpperStart(text, next) ||
          (next < text.size() && (text[next] == '*' || text[next] == '-'))) {
        flush();
      } else {
        current += ' ';
      }
      continue;
    }
    current += c;
    if (c == '?' || c == '!') {
      while (i + 1 < text.size() && std::string_view("?!\"')»").find(text[i + 1]) !=
                                        std::string_view::npos) {
        current += text[++i];
      }
      flush();
    } else if (c == '.' && i + 2 < text.size() && text[i + 1] == ' ' && isUpperStart(text, i + 2)) {
      const auto wordStart = current.find_last_of(' ', current.size() - 1);
      auto word = toLower(current.substr(wordStart == std::string::npos ? 0 : wordStart + 1));
      word.pop_back();
      const bool abbreviation =
          std::find(abbreviations.begin(), abbreviations.end(), word) != abbreviations.end();
      if (!abbreviation) flush();
    }
  }
  flush();
  return sentences;
}

bool containsTerm(std::string_view lowerText, std::string_view term) {
  if (term.empty()) return false;
  const bool needsBoundary = isWordByte(static_cast<unsigned char>(term.front()));
  for (auto pos = lowerText.find(term); pos != std::string_view::npos;
       pos = lowerText.find(term, pos + 1)) {
    if (!needsBoundary || pos == 0) return true;
    const auto before = static_cast<unsigned char>(lowerText[pos - 1]);
    // A continuation byte before the match means the term starts inside a letter like "ø".
    if (!isWordByte(before)) return true;
  }
  return false;
}

int countTerms(std::string_view lowerText, const std::vector<std::string_view>& terms) {
  int count = 0;
  for (const auto term : terms) count += containsTerm(lowerText, term) ? 1 : 0;
  return count;
}

std::string_view firstTerm(std::string_view lowerText, const std::vector<std::string_view>& terms) {
  for (const auto term : terms) {
    if (containsTerm(lowerText, term)) return term;
  }
  return {};
}

std::vector<Link> extractLinks(std::string_view html) {
  std::vector<Link> links;
  const auto lower = toLower(html);
  std::size_t pos = 0;
  while ((pos = lower.find("<a", pos)) != std::string::npos) {
    const auto tagEnd = lower.find('>', pos);
    if (tagEnd == std::string::npos) break;
    if (pos + 2 < lower.size() && isAsciiAlnum(static_cast<unsigned char>(lower[pos + 2]))) {
      pos += 2;  // <abbr>, <area> ...
      continue;
    }
    const auto closing = lower.find("</a", tagEnd);
    const auto innerEnd = closing == std::string::npos ? tagEnd + 1 : closing;
    Link link;
    link.text = collapseWhitespace(htmlToText(html.substr(tagEnd + 1, innerEnd - tagEnd - 1)));
    const auto hrefPos = lower.find("href", pos);
    if (hrefPos != std::string::npos && hrefPos < tagEnd) {
      auto valueStart = lower.find_first_not_of(" =\t", hrefPos + 4);
      if (valueStart != std::string::npos && valueStart < tagEnd) {
        const char quote = html[valueStart];
        if (quote == '"' || quote == '\'') {
          const auto valueEnd = html.find(quote, valueStart + 1);
          if (valueEnd != std::string::npos) {
            std::string target;
            const auto raw = html.substr(valueStart + 1, valueEnd - valueStart - 1);
            for (std::size_t i = 0; i < raw.size(); ++i) {
              const auto used = raw[i] == '&' ? decodeEntity(raw, i, target) : 0;
              if (used == 0) target += raw[i];
              i += used == 0 ? 0 : used - 1;
            }
            link.target = trim(target);
          }
        }
      }
    }
    links.push_back(std::move(link));
    pos = innerEnd;
  }
  return links;
}

std::vector<std::string> extractUrls(std::string_view text) {
  std::vector<std::string> urls;
  const auto lower = toLower(text);
  std::size_t pos = 0;
  while ((pos = lower.find("http", pos)) != std::string::npos) {
    if (!startsWith(std::string_view(lower).substr(pos), "http://") &&
        !startsWith(std::string_view(lower).substr(pos), "https://")) {
      pos += 4;
      continue;
    }
    auto end = pos;
    while (end < text.size() && std::string_view(" \t\r\n<>\"')]").find(text[end]) ==
                                    std::string_view::npos) {
      ++end;
    }
    auto url = std::string(text.substr(pos, end - pos));
    while (!url.empty() && std::string_view(".,;:!?").find(url.back()) != std::string_view::npos) {
      url.pop_back();
    }
    urls.push_back(std::move(url));
    pos = end;
  }
  return urls;
}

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
  const auto secondLevel = std::string(labels[labels.size() - 2]) + "." + std::string(labels.back());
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

std::string shorten(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  auto cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  const auto space = text.rfind(' ', cut);
  if (space != std::string_view::npos && space > maxBytes * 6 / 10) cut = space;
  auto out = trim(text.substr(0, cut));
  while (!out.empty() && std::string_view(",;:-").find(out.back()) != std::string_view::npos) {
    out.pop_back();
  }
  return out + "…";
}

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string hex64(std::uint64_t value) {
  std::array<char, 17> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%016llx", static_cast<unsigned long long>(value));
  return std::string(buffer.data());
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
