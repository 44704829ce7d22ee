#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norva::customers {

enum class TextEncoding { utf8, utf8WithBom, windows1252 };

struct DecodedText {
  std::string text;  // UTF-8, without a byte-order mark
  TextEncoding encoding = TextEncoding::utf8;
};

// Spreadsheets save CSV as UTF-8 (often with a BOM) or, on Danish Windows, as Windows-1252.
// Anything that is not valid UTF-8 is read as Windows-1252.
DecodedText decodeText(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);

// Comma, semicolon or tab: whichever occurs most in the first line outside quotes.
char detectDelimiter(std::string_view text);

// RFC 4180 rows: quoted cells may hold the delimiter, doubled quotes and line breaks; CRLF and
// LF both end a row; blank lines are skipped.
std::vector<std::vector<std::string>> parseCsv(std::string_view text, char delimiter);

// One cell for a CSV export: quoted when needed, and a cell a spreadsheet would run as a formula
// (starting with =, +, -, @, tab or CR) gets a leading apostrophe so it stays text.
std::string csvCell(std::string_view text);

const char* encodingName(TextEncoding encoding);

}  // namespace norva::customers
