#pragma once

#include <string>
#include <string_view>

// What belongs to this message and what it repeats: quoted replies and subject prefixes.
namespace norva::assistant {

// The text the sender wrote in this message: everything before the first quoted line ("> ..."),
// reply header ("Den 3. mar. 2025 kl. 10.14 skrev ...", "On ... wrote:", "Fra: ... Sendt: ...",
// "-----Original Message-----") or forwarded block.
std::string stripQuotedText(std::string_view text);

// A subject without its reply and forward prefixes ("Re:", "SV:", "Sv:", "VS:", "Fwd:", "Fw:",
// "AW:", "WG:", also "Re[2]:" and repeated ones), trimmed; letter case kept.
std::string stripSubjectPrefixes(std::string_view subject);
// True when the subject starts with one of those prefixes.
bool hasReplyPrefix(std::string_view subject);

}  // namespace norva::assistant
