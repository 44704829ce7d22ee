#pragma once

#include <string>
#include <string_view>

namespace norva::customers {

// Lower case for ASCII and the Latin-1 capitals (Æ, Ø, Å, Ä, Ö, Ü, É …) of UTF-8 text, which
// SQLite's lower() leaves alone: "BLÅ" and "blå" name the same company.
std::string foldCase(std::string_view text);

}  // namespace norva::customers
