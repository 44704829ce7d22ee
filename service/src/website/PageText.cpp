/*
 * Turns the bytes of an HTML page into a title, a category, links, robots flags and passages of
 * text ready to store. A caller first passes the body through htmlToUtf8(), since the gumbo parser
 * expects UTF-8, and then calls readPage(). That parses the page, picks out the head's data and
 * the links, and lets collect() walk the content into a TextCollector, which groups paragraphs
 * under their headings. passagesOf() then packs each section into passages near the size cap, and
 * guessCategory() names the page from its address or, failing that, its title and first heading.
 * Node and attribute pointers belong to the parse tree, so what is kept must be copied before the
 * tree is destroyed.
 */
#include "website/PageText.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <utility>

#include "assistant/text_tools.h"

namespace norva::website {

namespace {

// Null means the attribute is absent; one written without a value, such as a bare "hidden", gives
// an empty string. Callers that test for presence depend on the difference.
const char* attribute(const GumboNode* node, const char* name) {
  if (node->type != GUMBO_NODE_ELEMENT) return nullptr;
  const GumboAttribute* found = gumbo_get_attribute(&node->v.element.attributes, name);
  return found != nullptr ? found->value : nullptr;
}

// Matches a part of the value, so "cookie" also finds class "cookie-banner". The word must be
// given in lower case, as only the value is lowered.
bool attributeHas(const GumboNode* node, const char* name, std::string_view word) {
  const char* value = attribute(node, name);
  return value != nullptr && assistant::toLower(value).find(word) != std::string::npos;
}

GumboTag tagOf(const GumboNode* node) { return node->type == GUMBO_NODE_ELEMENT ? node->v.element.tag : GUMBO_TAG_UNKNOWN; }

// The node's data is a union, so the type must be tested before a member is read. Node types
// without a child list here give null, which eachChild() takes as no children.
const GumboVector* childrenOf(const GumboNode* node) {
  if (node->type == GUMBO_NODE_ELEMENT) return &node->v.element.children;
  if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
  return nullptr;
}

template <typename Visit>
void eachChild(const GumboNode* node, Visit&& visit) {
  const auto* children = childrenOf(node);
  if (children == nullptr) return;
  for (unsigned i = 0; i < children->length; ++i) visit(static_cast<const GumboNode*>(children->data[i]));
}

// Appends text with runs of white space collapsed to one space.
void appendCollapsed(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      // Looks at the end of out and not only at this text, so white space split over two nodes
      // still gives one space. Nothing is added to an empty string, which drops leading space.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
}

// Strips plain spaces only, which is enough for text that went through appendCollapsed().
std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string textOf(const GumboNode* node) {
  std::string text;
  // The lambda is handed to itself as `self` because it has no name of its own to call from inside
  // its body.
  const auto walk = [&](auto&& self, const GumboNode* current) -> void {
    if (current->type == GUMBO_NODE_TEXT || current->type == GUMBO_NODE_WHITESPACE || current->type == GUMBO_NODE_CDATA) {
      appendCollapsed(text, current->v.text.text);
      return;
    }
    const auto tag = tagOf(current);
    if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE) return;
    eachChild(current, [&](const GumboNode* child) { self(self, child); });
  };
  walk(walk, node);
  return trimmed(std::move(text));
}

bool isHeading(GumboTag tag) {
  return tag == GUMBO_TAG_H1 || tag == GUMBO_TAG_H2 || tag == GUMBO_TAG_H3 || tag == GUMBO_TAG_H4 ||
         tag == GUMBO_TAG_H5 || tag == GUMBO_TAG_H6;
}

// Never the page's own matter.
bool isBoilerplateTag(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NAV: case GUMBO_TAG_FOOTER: case GUMBO_TAG_ASIDE: case GUMBO_TAG_FORM:
    case GUMBO_TAG_SVG: case GUMBO_TAG_IFRAME: case GUMBO_TAG_BUTTON: case GUMBO_TAG_SELECT:
    case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_CANVAS: case GUMBO_TAG_OBJECT: case GUMBO_TAG_HEAD:
    case GUMBO_TAG_MENU:
      return true;
    default:
      return false;
  }
}

bool isBoilerplateElement(const GumboNode* node, bool insideContent) {
  const auto tag = tagOf(node);
  if (isBoilerplateTag(tag)) return true;
  // The site's header (logo, menu) is boilerplate; an article's own header carries its title.
  if (tag == GUMBO_TAG_HEADER && !insideContent) return true;
  // Any "hidden" attribute counts, whatever its value, while aria-hidden has to say "true".
  if (attribute(node, "hidden") != nullptr || attributeHas(node, "aria-hidden", "true")) return true;
  const char* role = attribute(node, "role");
  if (role != nullptr) {
    const auto value = assistant::toLower(role);
    // The role must match whole, unlike the id and class tests below, which look for a part.
    if (value == "navigation" || value == "banner" || value == "contentinfo" || value == "complementary" ||
        value == "search" || value == "dialog" || value == "alertdialog") {
      return true;
    }
  }
  return attributeHas(node, "id", "cookie") || attributeHas(node, "class", "cookie") ||
         attributeHas(node, "class", "breadcrumb");
}

bool isBlock(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_LI: case GUMBO_TAG_UL: case GUMBO_TAG_OL:
    case GUMBO_TAG_TABLE: case GUMBO_TAG_TR: case GUMBO_TAG_TD: case GUMBO_TAG_TH: case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE: case GUMBO_TAG_MAIN: case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_PRE:
    // Because <br> is in this list, "Mon 9-17<br>Tue 9-17" becomes two paragraphs. Tags not
    // listed, such as <b> or <a>, let their text run on in the same paragraph.
    case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD: case GUMBO_TAG_BR: case GUMBO_TAG_HR:
    case GUMBO_TAG_FIGURE: case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_ADDRESS: case GUMBO_TAG_HEADER:
    case GUMBO_TAG_DETAILS: case GUMBO_TAG_SUMMARY: case GUMBO_TAG_BODY:
      return true;
    default:
      return false;
  }
}

struct Section {
  std::string heading;
  std::vector<std::string> paragraphs;
};

// Gathers text in document order. Inline pieces build up in paragraph_ until a block or heading
// ends it, and the paragraph then joins the section opened by the latest heading.
class TextCollector {
 public:
  void heading(std::string text) {
    endParagraph();
    // A heading without text, such as one holding only an image, ends the paragraph but opens no
    // section.
    if (text.empty()) return;
    sections_.push_back({std::move(text), {}});
  }
  void text(std::string_view text) { appendCollapsed(paragraph_, text); }
  void endParagraph() {
    auto text = trimmed(std::move(paragraph_));
    // A moved-from string has no guaranteed content, so it is cleared before the next paragraph
    // begins.
    paragraph_.clear();
    if (text.empty()) return;
    // Text before the first heading goes into a section with an empty heading.
    if (sections_.empty()) sections_.push_back({});
    sections_.back().paragraphs.push_back(std::move(text));
  }
  std::vector<Section>& sections() {
    // Text still waiting is closed off first, or the last paragraph would be lost when no block
    // ended it.
    endParagraph();
    return sections_;
  }

 private:
  std::vector<Section> sections_;
  std::string paragraph_;
};

// insideContent is passed down and, once true, stays true for the whole subtree; it decides
// whether a <header> is kept.
void collect(const GumboNode* node, bool insideContent, TextCollector& out) {
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
    out.text(node->v.text.text);
    return;
  }
  if (node->type != GUMBO_NODE_ELEMENT) return;
  if (isBoilerplateElement(node, insideContent)) return;
  const auto tag = tagOf(node);
  if (isHeading(tag)) {
    // The heading is taken as one text and its children are not visited again, so its words do not
    // also turn up in a paragraph.
    out.heading(textOf(node));
    return;
  }
  const bool block = isBlock(tag);
  // Ended before and after the children, so loose text on either side of the block stays out of
  // its paragraph.
  if (block) out.endParagraph();
  const bool content = insideContent || tag == GUMBO_TAG_MAIN || tag == GUMBO_TAG_ARTICLE;
  eachChild(node, [&](const GumboNode* child) { collect(child, content, out); });
  if (block) out.endParagraph();
}

// Visits nodes in document order, so found.front() is the first match on the page. Without
// descendIntoMatches, a match nested in another is left out, and its text is not collected twice.
template <typename Match>
void findAll(const GumboNode* node, Match&& match, std::vector<const GumboNode*>& found, bool descendIntoMatches = true) {
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return;
  if (node->type == GUMBO_NODE_ELEMENT && match(node)) {
    found.push_back(node);
    if (!descendIntoMatches) return;
  }
  eachChild(node, [&](const GumboNode* child) { findAll(child, match, found, descendIntoMatches); });
}

// Index of the last byte boundary at or before `limit` that starts a UTF-8 character.
std::size_t characterBoundary(std::string_view text, std::size_t limit) {
  // "blå" has four bytes, the last two forming "å". A limit of 3 falls inside that letter and is
  // moved back to 2.
  limit = std::min(limit, text.size());
  while (limit > 0 && limit < text.size() && (static_cast<unsigned char>(text[limit]) & 0xc0) == 0x80) --limit;
  return limit;
}

// A paragraph longer than the cap is cut at a sentence end, else at a space, else anywhere
// between two characters.
std::vector<std::string> splitLong(std::string_view text, std::size_t cap) {
  std::vector<std::string> parts;
  while (text.size() > cap) {
    const auto limit = characterBoundary(text, cap);
    auto cut = std::string_view::npos;
    for (const auto* end : {". ", "! ", "? "}) {
      const auto at = text.substr(0, limit).rfind(end);
      // The latest sentence end wins, but only beyond a third of the cap, so that no tiny part is
      // split off: with a cap of 1200 it must lie past byte 400. The + 1 keeps the punctuation
      // mark in this part.
      if (at != std::string_view::npos && at > cap / 3 && (cut == std::string_view::npos || at + 1 > cut)) cut = at + 1;
    }
    if (cut == std::string_view::npos) {
      const auto space = text.substr(0, limit).rfind(' ');
      cut = space != std::string_view::npos && space > cap / 3 ? space : limit;
    }
    // A cut of 0 would remove nothing and loop for ever. It happens when not even one character
    // fits below the cap, and the whole remainder is then taken.
    if (cut == 0) cut = limit > 0 ? limit : text.size();
    parts.emplace_back(trimmed(std::string(text.substr(0, cut))));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (!text.empty()) parts.emplace_back(text);
  return parts;
}

std::vector<std::string> passagesOf(std::vector<Section>& sections, std::size_t cap) {
  std::vector<std::string> passages;
  for (auto& section : sections) {
    // A heading with nothing under it gives no passage.
    if (section.paragraphs.empty()) continue;
    const std::string lead = section.heading.empty() ? "" : section.heading + "\n";
    // Room for the paragraphs once the heading leads every passage of the section.
    const std::size_t room = cap > lead.size() + 100 ? cap - lead.size() : cap / 2;
    std::string current;
    const auto flush = [&] {
      if (!current.empty()) passages.push_back(lead + current);
      current.clear();
    };
    for (const auto& paragraph : section.paragraphs) {
      for (auto& piece : splitLong(paragraph, room)) {
        // The 1 is the line break between pieces. With room 1169, a current text of 700 and a
        // piece of 500 make 1201, so the 700 are written out first.
        if (!current.empty() && current.size() + 1 + piece.size() > room) flush();
        if (!current.empty()) current += '\n';
        current += piece;
      }
    }
    // Flushed at the end of each section, so text under two headings never shares a passage.
    flush();
  }
  return passages;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(std::string_view text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A percent sign without two hex digits after it is kept as it stands. "%C3%A5" becomes the
    // two bytes of "å", so address words can match the table below.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Lower-case words (UTF-8 letters included) of a text.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to multi-byte letters and must not split a word. "/om-os.html"
    // gives "om", "os" and "html".
    if (byte >= 0x80 || std::isalnum(byte) != 0) {
      current += static_cast<char>(std::tolower(byte));
    } else if (!current.empty()) {
      words.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

// Unused places are null and must come last, since the search stops at the first one. Words are
// compared whole with the output of wordsOf(), so they must be in lower case.
struct CategoryWords {
  const char* category;
  std::array<const char*, 14> words;
};

// Danish and English words of the usual pages of a small business's site (Norwegian, Swedish
// and German where they differ little).
constexpr std::array<CategoryWords, 10> categories{{
    {"pricing", {"pris", "priser", "prisliste", "pricing", "prices", "price", "preise", "priser", "takster", "abonnement", "abonnementer", "plans", nullptr, nullptr}},
    {"contact", {"kontakt", "contact", "kontakta", "åbningstider", "openinghours", "kontaktoplysninger", "adresse", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"faq", {"faq", "spørgsmål", "hjælp", "hjaelp", "help", "support", "kundeservice", "questions", "hilfe", "ofte", nullptr, nullptr, nullptr, nullptr}},
    {"shipping", {"levering", "fragt", "shipping", "delivery", "retur", "returnering", "returns", "forsendelse", "versand", "leveranse", nullptr, nullptr, nullptr, nullptr}},
    {"legal", {"vilkår", "vilkaar", "handelsbetingelser", "betingelser", "terms", "privacy", "privatlivspolitik", "cookies", "cookie", "persondata", "gdpr", "impressum", "datenschutz", "agb"}},
    {"about", {"om", "about", "historie", "history", "team", "medarbejdere", "virksomheden", "company", "ueber", "über", nullptr, nullptr, nullptr, nullptr}},
    {"products", {"produkter", "produkt", "products", "product", "shop", "butik", "webshop", "sortiment", "varer", "katalog", "catalog", "produkte", nullptr, nullptr}},
    {"services", {"ydelser", "services", "service", "behandlinger", "behandling", "løsninger", "solutions", "tjenester", "leistungen", nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"blog", {"blog", "nyheder", "news", "artikler", "articles", "nyt", "aktuelt", "presse", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"careers", {"job", "jobs", "karriere", "careers", "career", "stillinger", "ledige", "karriär", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
}};

// Short words ("om") name a page only in its address; in a title they are just words.
std::string categoryOfWords(const std::vector<std::string>& words, std::size_t shortest) {
  // The order of the table settles ties: "/produkter/priser" is "pricing" because that entry
  // stands before "products".
  for (const auto& entry : categories) {
    for (const auto* word : entry.words) {
      if (word == nullptr) break;
      // The length is counted in bytes, so "über" counts as five.
      if (std::strlen(word) < shortest) continue;
      if (std::find(words.begin(), words.end(), word) != words.end()) return entry.category;
    }
  }
  return {};
}

std::uint32_t windows1252(unsigned char byte) {
  static constexpr std::array<std::uint16_t, 32> high{
      0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  // Bytes outside 0x80 to 0x9f have the same number in Unicode, so 0xe5 is "å" in both.
  return byte >= 0x80 && byte < 0xa0 ? high[byte - 0x80] : byte;
}

// Writes one to three bytes, which covers codes up to 0xffff and so everything windows1252()
// returns. 0xe5 becomes 0xc3 0xa5.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

bool namesSingleByteCharset(std::string_view text) {
  const auto value = assistant::toLower(text);
  for (const auto* name : {"iso-8859-1", "iso8859-1", "latin1", "latin-1", "windows-1252", "cp1252", "iso-8859-15"}) {
    const auto at = value.find("charset");
    // The name must begin within 20 bytes of the first "charset", so a mention of "latin1"
    // elsewhere in the page's opening does not count.
    if (at != std::string::npos && value.find(name, at) != std::string::npos &&
        value.find(name, at) < at + 20) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string htmlToUtf8(std::string_view body, std::string_view contentType) {
  // A charset in the Content-Type header outranks the page's own: the first 1024 bytes are
  // searched only when the header names none.
  const bool headerNamesCharset = assistant::toLower(contentType).find("charset") != std::string::npos;
  const bool singleByte = headerNamesCharset ? namesSingleByteCharset(contentType)
                                             : namesSingleByteCharset(body.substr(0, std::min<std::size_t>(body.size(), 1024)));
  // Any other charset, named or not, is passed on byte for byte as if it were UTF-8.
  if (!singleByte) return std::string(body);
  std::string out;
  out.reserve(body.size() + body.size() / 8);
  for (const char c : body) appendUtf8(out, windows1252(static_cast<unsigned char>(c)));
  return out;
}

std::string guessCategory(std::string_view path, std::string_view titleAndHeading) {
  const auto decoded = percentDecoded(path);
  const auto pathWords = wordsOf(decoded);
  // An address with no words in it, such as "/", is the front page.
  if (pathWords.empty()) return "home";
  // The address goes first and any word length counts, so "/om-os" is "about". In the title a word
  // needs four bytes, so "Noget om os" does not give "about".
  if (auto category = categoryOfWords(pathWords, 0); !category.empty()) return category;
  if (auto category = categoryOfWords(wordsOf(titleAndHeading), 4); !category.empty()) return category;
  return "general";
}

PageContent readPage(std::string_view html, std::string_view path, std::size_t passageBytes) {
  PageContent page;
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
  const GumboNode* root = output->root;

  std::vector<const GumboNode*> found;
  findAll(root, [](const GumboNode* node) { return tagOf(node) == GUMBO_TAG_TITLE; }, found);
  if (!found.empty()) page.title = textOf(found.front());

  found.clear();
  findAll(root, [](const GumboNode* node) { return tagOf(node) == GUMBO_TAG_META; }, found);
  // Several robots tags add up: once one of them forbids indexing or following, a later one cannot
  // allow it again. "none" sets both flags.
  for (const auto* meta : found) {
    const char* name = attribute(meta, "name");
    const char* content = attribute(meta, "content");
    if (name == nullptr || content == nullptr || assistant::toLower(name) != "robots") continue;
    const auto value = assistant::toLower(content);
    page.noIndex = page.noIndex || value.find("noindex") != std::string::npos || value.find("none") != std::string::npos;
    page.noFollow = page.noFollow || value.find("nofollow") != std::string::npos || value.find("none") != std::string::npos;
  }

  found.clear();
  findAll(root, [](const GumboNode* node) { return tagOf(node) == GUMBO_TAG_BASE; }, found);
  if (!found.empty() && attribute(found.front(), "href") != nullptr) page.baseHref = attribute(found.front(), "href");

  found.clear();
  // Links are taken from the whole document, menus and footer included: their text is dropped as
  // boilerplate, but they lead to the site's other pages.
  findAll(root, [](const GumboNode* node) { return tagOf(node) == GUMBO_TAG_A || tagOf(node) == GUMBO_TAG_AREA; }, found);
  for (const auto* link : found) {
    const char* href = attribute(link, "href");
    if (href != nullptr && !attributeHas(link, "rel", "nofollow")) page.links.emplace_back(href);
  }

  // The page's own matter: its <main> (or role="main") when it marks one, else the whole body.
  found.clear();
  findAll(root, [](const GumboNode* node) { return tagOf(node) == GUMBO_TAG_MAIN || attributeHas(node, "role", "main"); },
          found, false);
  TextCollector collector;
  if (!found.empty()) {
    // Starts with insideContent true, so a <header> within the main part keeps its text.
    for (const auto* main : found) collect(main, true, collector);
  } else {
    std::vector<const GumboNode*> bodies;
    findAll(root, [](const GumboNode* node) { return tagOf(node) == GUMBO_TAG_BODY; }, bodies, false);
    for (const auto* body : bodies) collect(body, false, collector);
  }
  auto& sections = collector.sections();
  std::string firstHeading;
  for (const auto& section : sections) {
    if (!section.heading.empty()) {
      firstHeading = section.heading;
      break;
    }
  }
  if (page.title.empty()) page.title = firstHeading;
  // The title falls back from <title> to the first heading and then to the path, so it does not
  // end up empty.
  if (page.title.empty()) page.title = path.empty() ? "/" : std::string(path);
  page.category = guessCategory(path, page.title + " " + firstHeading);
  // A noindex page keeps its title, category and links but gives no passages. The floor of 200
  // keeps a very small setting from cutting the text into scraps.
  if (!page.noIndex) page.passages = passagesOf(sections, std::max<std::size_t>(passageBytes, 200));
  // Must stay after the last use of a node or attribute pointer; page and sections hold their own
  // copies.
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return page;
}

}  // namespace norva::website
