#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a mail's HTML part says and where its links go.
namespace norva::assistant {

// HTML to plain text: line breaks and paragraph ends become newlines, other tags a space, the
// usual entities are decoded; script and style contents are dropped.
std::string htmlToText(std::string_view html);

struct Link {
  std::string text;    // visible text, plain
  std::string target;  // href
};
// Anchors of an HTML body, in order.
std::vector<Link> extractLinks(std::string_view html);
// Bare http(s) addresses written in a plain text.
std::vector<std::string> extractUrls(std::string_view text);

}  // namespace norva::assistant
