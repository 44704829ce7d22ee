#include "demo/mailbox_text.h"

#include <algorithm>
#include <vector>

namespace norva::demo::mailbox {
namespace {

std::string groupThousands(long long whole, char separator) {
  const auto digits = std::to_string(whole);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

std::string twoDigits(long long value) {
  std::string digits = value < 10 ? "0" : "";
  digits += std::to_string(value);
  return digits;
}

}  // namespace

std::string greeting(DemoRandom& random, const std::string& language,
                     const std::string& firstName) {
  if (language == "da") {
    return fill(random.pick({"Hej {name},", "Hej {name}", "Hej {name}!", "Hejsa {name}",
                             "Kære {name}", "Hej igen {name},", "Godmorgen {name}"}),
                {{"name", firstName}});
  }
  return fill(random.pick({"Hi {name},", "Hello {name},", "Dear {name},", "Hi {name}",
                           "Morning {name},", "Hey {name},"}),
              {{"name", firstName}});
}

std::string closing(DemoRandom& random, const std::string& language, const std::string& signature) {
  if (language == "da") {
    return random.pick({"Mvh\n", "Venlig hilsen\n", "Hilsen ", "De bedste hilsner\n", "Vh\n",
                        "Mange hilsner\n", "Tak på forhånd!\n"}) +
           signature;
  }
  return random.pick({"Best,\n", "Kind regards,\n", "Thanks,\n", "Cheers,\n", "Best regards,\n",
                      "Many thanks,\n", "All the best,\n"}) +
         signature;
}

std::string letter(DemoRandom& random, const std::string& language, const std::string& toFirstName,
                   const std::string& body, const std::string& signature) {
  return greeting(random, language, toFirstName) + "\n\n" + body + "\n\n" +
         closing(random, language, signature);
}

std::string fill(std::string pattern,
                 std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t pos = 0; pos < pattern.size();) {
    const auto close = pattern[pos] == '{' ? pattern.find('}', pos) : std::string::npos;
    const auto name = close == std::string::npos
                          ? std::string_view()
                          : std::string_view(pattern).substr(pos + 1, close - pos - 1);
    const auto* value = std::find_if(values.begin(), values.end(),
                                     [&](const auto& entry) { return entry.first == name; });
    if (close != std::string::npos && value != values.end()) {
      out += value->second;
      pos = close + 1;
    } else {
      out += pattern[pos++];
    }
  }
  return out;
}

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string htmlFromText(std::string_view text) {
  std::string html;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find("\n\n", start);
    if (end == std::string_view::npos) end = text.size();
    const auto paragraph = text.substr(start, end - start);
    std::string escaped;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
      const auto link = paragraph.find("https://", pos);
      const auto chunkEnd = link == std::string_view::npos ? paragraph.size() : link;
      for (const char c : paragraph.substr(pos, chunkEnd - pos)) {
        if (c == '\n') {
          escaped += "<br>";
        } else {
          escaped += escapeHtml(std::string_view(&c, 1));
        }
      }
      if (link == std::string_view::npos) break;
      auto linkEnd = paragraph.find_first_of(" \n", link);
      if (linkEnd == std::string_view::npos) linkEnd = paragraph.size();
      const auto url = escapeHtml(paragraph.substr(link, linkEnd - link));
      escaped += "<a href=\"" + url + "\">" + url + "</a>";
      pos = linkEnd;
    }
    if (!escaped.empty()) html += "<p>" + escaped + "</p>\n";
    start = end + 2;
  }
  return "<div dir=\"ltr\">\n" + html + "</div>";
}

std::string snippetOf(std::string_view text) {
  std::string line;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      space = !line.empty();
      continue;
    }
    if (space) line += ' ';
    space = false;
    line += c;
    if (line.size() >= 140 && (static_cast<unsigned char>(c) & 0xC0) != 0xC0) break;
  }
  if (line.size() < 140) return line;
  const auto lastSpace = line.rfind(' ');
  return lastSpace == std::string::npos ? line : line.substr(0, lastSpace);
}

std::string groupedNumber(long long value, const std::string& language) {
  return groupThousands(value, language == "da" ? '.' : ',');
}

std::string danishAmount(long long oere) {
  return groupThousands(oere / 100, '.') + "," + twoDigits(oere % 100) + " kr.";
}

std::string englishAmount(long long cents) {
  return groupThousands(cents / 100, ',') + "." + twoDigits(cents % 100);
}

}  // namespace norva::demo::mailbox
