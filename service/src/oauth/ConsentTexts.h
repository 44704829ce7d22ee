#pragma once

#include <string>
#include <string_view>

namespace norva::oauth {

// The consent pages' texts in Danish and English; "{provider}" stands for the provider's name.
struct ConsentTexts {
  std::string_view language;
  std::string_view signOnTitle;
  std::string_view signOnLead;
  std::string_view mailboxTitle;
  std::string_view mailboxSignedInAs;
  std::string_view standIn;
  std::string_view permissionsHeading;
  std::string_view permissionProfile;
  std::string_view permissionSignIn;
  std::string_view permissionReadMail;
  std::string_view permissionCalendar;
  std::string_view permissionBackgroundSync;
  std::string_view emailLabel;
  std::string_view nameLabel;
  std::string_view nameHint;
  std::string_view passwordLabel;
  std::string_view passwordHint;
  std::string_view newAccountTerms;
  std::string_view allow;
  std::string_view deny;
  std::string_view expiredTitle;
  std::string_view expiredMessage;
  std::string_view doneTitle;
  std::string_view doneMessage;
  std::string_view returnLink;
  // Sentences the page shows for input it cannot use, and the callback's texts.
  std::string_view invalidEmail;
  std::string_view wrongPassword;
  std::string_view newPasswordRules;
  std::string_view tooManyAttempts;
  std::string_view signOnDenied;
  std::string_view mailboxDenied;
  std::string_view mailboxConnected;
};

// "da" for Danish, English for everything else.
const ConsentTexts& consentTexts(std::string_view language);
// The page language for a browser's Accept-Language: Danish unless it prefers another language.
std::string pageLanguage(std::string_view acceptLanguage);
// Replaces "{provider}" in `text`.
std::string withProvider(std::string_view text, std::string_view provider);

}  // namespace norva::oauth
