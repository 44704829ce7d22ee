#include "assistant/text_tools.h"

#include <algorithm>
#include <array>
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
      while (i + 1 < text.size() &&
             std::string_view("?!\"')»").find(text[i + 1]) != std::string_view::npos) {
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

}  // namespace norva::assistant
