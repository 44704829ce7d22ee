#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by the classifier, the summariser and the thread grouping. Mail is
// UTF-8; lower-casing covers ASCII and the Latin-1 letters (Æ, Ø, Å, É, Ü ...) and keeps every
// byte offset, so a match found in the lower-cased text can be cut from the original.
namespace norva::assistant {

std::string toLower(std::string_view text);
std::string trim(std::string_view text);
// Runs of spaces and tabs become one space; with keepNewlines false newlines count as spaces too.
std::string collapseWhitespace(std::string_view text, bool keepNewlines = false);

// HTML to plain text: line breaks and paragraph ends become newlines, other tags a space, the
// usual entities are decoded; script and style contents are dropped.
std::string htmlToText(std::string_view html);

// The text the sender wrote in this message: everything before the first quoted line ("> ..."),
// reply header ("Den 3. mar. 2025 kl. 10.14 skrev ...", "On ... wrote:", "Fra: ... Sendt: ...",
// "-----Original Message-----") or forwarded block.
std::string stripQuotedText(std::string_view text);

// Sentences of a text, trimmed. Splits after "?", "!" and after "." when a capital letter follows,
// and at blank lines; "kl. 10" and "12. marts" stay whole.
std::vector<std::string> splitSentences(std::string_view text);

// True when `term` occurs in `lowerText` starting at a word boundary (so "faktura" finds
// "fakturanummer" but "rate" does not find "pirate").
bool containsTerm(std::string_view lowerText, std::string_view term);
int countTerms(std::string_view lowerText, const std::vector<std::string_view>& terms);
// The first of `terms` found, or empty.
std::string_view firstTerm(std::string_view lowerText, const std::vector<std::string_view>& terms);

struct Link {
  std::string text;    // visible text, plain
  std::string target;  // href
};
// Anchors of an HTML body, in order.
std::vector<Link> extractLinks(std::string_view html);
// Bare http(s) addresses written in a plain text.
std::vector<std::string> extractUrls(std::string_view text);

// "Lene Holm <lene@bageriet.dk>" and "lene@bageriet.dk" both give "lene@bageriet.dk", lower case.
std::string addressOf(std::string_view fromOrAddress);
std::string domainOfAddress(std::string_view address);
std::string localPartOf(std::string_view address);
// Host of an http(s) address or of a bare "www.example.com/..." text; empty when there is none.
std::string hostOfUrl(std::string_view url);
// The part of a host a company registers: "mail.kunde.co.uk" gives "kunde.co.uk".
std::string registrableDomain(std::string_view host);

// Shortens to at most maxBytes at a word boundary (never inside a UTF-8 letter), adding "…".
std::string shorten(std::string_view text, std::size_t maxBytes);

// A subject without its reply and forward prefixes ("Re:", "SV:", "Sv:", "VS:", "Fwd:", "Fw:",
// "AW:", "WG:", also "Re[2]:" and repeated ones), trimmed; letter case kept.
std::string stripSubjectPrefixes(std::string_view subject);
// True when the subject starts with one of those prefixes.
bool hasReplyPrefix(std::string_view subject);

std::uint64_t fnv1a(std::string_view text);
std::string hex64(std::uint64_t value);

}  // namespace norva::assistant
