#include "assistant/html_text.h"

#include <array>
#include <cctype>
#include <exception>

#include "assistant/text_tools.h"

namespace norva::assistant {
namespace {

bool isAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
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
      {"nbsp", " "},
      {"amp", "&"},
      {"lt", "<"},
      {"gt", ">"},
      {"quot", "\""},
      {"apos", "'"},
      {"aelig", "æ"},
      {"oslash", "ø"},
      {"aring", "å"},
      {"AElig", "Æ"},
      {"Oslash", "Ø"},
      {"Aring", "Å"},
      {"eacute", "é"},
      {"hellip", "…"},
      {"ndash", "–"},
      {"mdash", "—"},
      {"euro", "€"},
      {"copy", "©"},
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

}  // namespace

std::string htmlToText(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  const auto lower = toLower(html);
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    const bool tagStart = c == '<' && i + 1 < html.size() &&
                          (std::isalpha(static_cast<unsigned char>(html[i + 1])) ||
                           html[i + 1] == '/' || html[i + 1] == '!' || html[i + 1] == '?');
    if (tagStart) {
      const auto close = html.find('>', i);
      if (close == std::string_view::npos) {
        out += html.substr(i);  // a stray "<" in the text, not a tag
        break;
      }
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
    while (end < text.size() &&
           std::string_view(" \t\r\n<>\"')]").find(text[end]) == std::string_view::npos) {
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

}  // namespace norva::assistant
