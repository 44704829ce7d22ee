#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace norva {
class Query;
}

// The `Email` record as the inbox reads it, from a row of `emails` selected with
// `emailColumns` (aliased "e").
namespace norva::mail {

// The columns of a list answer, in the order `readEmail` reads them; a query's own columns
// follow from index `emailColumnCount`. Lists leave the bodies unread on disk.
extern const char* const emailColumns;
inline constexpr int emailColumnCount = 24;
// The columns of the detail answer: the list's, then the copies and both bodies.
extern const char* const emailDetailColumns;

enum class EmailShape {
  list,    // what the list shows; the snippet only when asked for
  detail,  // with both bodies and all recipients (selected with `emailDetailColumns`)
};

// `summary` in `language` (a UI language), else in the message's own language.
nlohmann::json readEmail(const Query& row, EmailShape shape, const std::string& language,
                         bool withSnippet = true);

// The first `maxLetters` letters of a UTF-8 text (never cutting a letter in two).
std::string firstLetters(const std::string& text, std::size_t maxLetters);

}  // namespace norva::mail
