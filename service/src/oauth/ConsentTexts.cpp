#include "oauth/ConsentTexts.h"

#include <cctype>

namespace norva::oauth {

namespace {

constexpr ConsentTexts danish{
    "da",
    "Log ind med {provider}",
    "Norva AI beder om at bruge din {provider}-konto til at logge dig ind.",
    "Forbind din {provider}-konto med Norva AI",
    "Du er logget ind i Norva AI som",
    "Denne side kører på din egen maskine og står i stedet for {provider}s egen side.",
    "Norva AI får lov til at:",
    "Se dit navn og din e-mailadresse",
    "Logge dig ind i Norva AI",
    "Læse og sortere din e-mail og dine mapper",
    "Læse din kalender",
    "Holde din indbakke synkroniseret i baggrunden",
    "E-mail",
    "Navn",
    "Bruges kun, når der oprettes en ny konto.",
    "Adgangskode",
    "Kun nødvendig for en Norva-konto, der har en adgangskode. Til en ny konto kan du vælge en på mindst 8 tegn.",
    "En ny e-mailadresse bliver til en ny Norva-konto, som accepterer Norvas servicevilkår (version 1.0).",
    "Tillad",
    "Afvis",
    "Siden er udløbet",
    "Denne side er udløbet eller allerede brugt. Start igen fra Norva AI.",
    "Du kan vende tilbage til Norva AI",
    "Norva AI åbner af sig selv. Ellers brug linket herunder. Du kan lukke dette vindue bagefter.",
    "Åbn Norva AI",
    "Angiv en gyldig e-mailadresse.",
    "Forkert e-mail eller adgangskode.",
    "Vælg en adgangskode på mindst 8 tegn til din nye konto.",
    "For mange forsøg. Vent lidt, og prøv igen.",
    "Login blev afvist",
    "Adgang blev afvist",
    "{provider} er forbundet",
};

constexpr ConsentTexts english{
    "en",
    "Sign in with {provider}",
    "Norva AI asks to use your {provider} account to sign you in.",
    "Connect your {provider} account to Norva AI",
    "You are signed in to Norva AI as",
    "This page runs on your own machine and stands in for {provider}'s own page.",
    "Norva AI will be allowed to:",
    "See your name and email address",
    "Sign you in to Norva AI",
    "Read and sort your email and folders",
    "Read your calendar",
    "Keep your inbox in sync in the background",
    "Email",
    "Name",
    "Only used when a new account is created.",
    "Password",
    "Only needed for a Norva account that has a password. For a new account you may choose one of at least 8 characters.",
    "A new email address becomes a new Norva account, which accepts Norva's terms of service (version 1.0).",
    "Allow",
    "Deny",
    "This page has expired",
    "This page has expired or was already used. Start again from Norva AI.",
    "You can return to Norva AI",
    "Norva AI opens by itself. If it does not, use the link below. You can close this window afterwards.",
    "Open Norva AI",
    "Enter a valid email address.",
    "Wrong email or password.",
    "Choose a password of at least 8 characters for your new account.",
    "Too many attempts. Wait a moment and try again.",
    "Sign-in was denied",
    "Access was denied",
    "{provider} is connected",
};

}  // namespace

const ConsentTexts& consentTexts(std::string_view language) {
  return language == "da" ? danish : english;
}

std::string pageLanguage(std::string_view acceptLanguage) {
  // The first range is the browser's preferred language ("en-GB,en;q=0.9,da;q=0.8").
  std::string first;
  for (char c : acceptLanguage) {
    if (c == ',' || c == ';' || c == '-' || c == '_') break;
    if (!std::isspace(static_cast<unsigned char>(c))) first.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return first.empty() || first == "da" || first == "*" ? "da" : "en";
}

std::string withProvider(std::string_view text, std::string_view provider) {
  constexpr std::string_view placeholder = "{provider}";
  std::string result;
  std::size_t start = 0;
  for (auto found = text.find(placeholder); found != std::string_view::npos; found = text.find(placeholder, start)) {
    result.append(text.substr(start, found - start)).append(provider);
    start = found + placeholder.size();
  }
  result.append(text.substr(start));
  return result;
}

}  // namespace norva::oauth
