#pragma once

#include <string>

#include "oauth/ConsentTexts.h"
#include "oauth/Providers.h"

namespace norva::oauth {

// A rendered page and the nonce its style element carries (the policy header names it).
struct Page {
  std::string html;
  std::string styleNonce;
};

// What the sign-on page shows again after a refused try: the typed values and why.
struct SignOnForm {
  std::string email;
  std::string name;
  std::string error;
};

struct AccountName {
  std::string name;
  std::string email;
};

// Server-rendered consent pages: no script, every value escaped, a form that posts the state
// back with the decision of the button pressed (Allow comes first, so Enter allows).
Page signOnPage(const Provider& provider, const ConsentTexts& texts, const std::string& state,
                const SignOnForm& form);
Page mailboxPage(const Provider& provider, const ConsentTexts& texts, const std::string& state,
                 const AccountName& account);
Page expiredPage(const ConsentTexts& texts);
// The body of the redirect to the program, for browsers that ask before following it.
Page returnPage(const ConsentTexts& texts, const std::string& callbackAddress);

std::string escapeHtml(std::string_view text);

}  // namespace norva::oauth
