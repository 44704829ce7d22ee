#pragma once

#include <string>
#include <string_view>

#include "http/Reply.h"
#include "oauth/ConsentPage.h"

namespace norva::oauth {

// A consent page with the headers every one of them carries: its own policy (no script, its one
// style element, forms only to this service or the program), never framed, never cached.
Reply pageReply(const Page& page, int status = 200);
// Sends the browser on to the program with `address`; the body is the fallback link.
Reply returnToProgram(const ConsentTexts& texts, const std::string& address);

}  // namespace norva::oauth
