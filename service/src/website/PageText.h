#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a crawled HTML page gives the assistant: its title, a guessed category, its readable text
// in passages, and the links to follow. Navigation, headers and footers of the site, scripts,
// styles, forms and cookie notices are left out; the text is split on headings and paragraphs.
namespace norva::website {

struct PageContent {
  std::string title;
  std::string category;
  std::vector<std::string> passages;  // each starts with its heading line when it has one
  std::vector<std::string> links;     // href values as written, in page order
  std::string baseHref;               // <base href>, empty when none
  bool noIndex = false;               // <meta name="robots" content="noindex">
  bool noFollow = false;              // ... "nofollow"
};

// `html` is UTF-8 (see `htmlToUtf8`); `path` is the page's path, for the category and as the
// title of a page without one. No passage is longer than `passageBytes` (at least 200).
PageContent readPage(std::string_view html, std::string_view path, std::size_t passageBytes);

// The page's bytes as UTF-8: ISO-8859-1 and windows-1252 (named by the Content-Type header or a
// <meta charset> near the top) are converted; anything else is taken as UTF-8.
std::string htmlToUtf8(std::string_view body, std::string_view contentType);

// "pricing", "contact", "about", "faq", "shipping", "products", "services", "blog", "careers",
// "legal", "home" (the start page) or "general", from the path first, then the title and heading.
std::string guessCategory(std::string_view path, std::string_view titleAndHeading);

}  // namespace norva::website
