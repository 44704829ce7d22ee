/*
 * Turns crawl problems into sentences in five languages and converts them to and from JSON text. A
 * problem is a code with named values: describe finds the sentence by code, picks the language and
 * fills in the values. The stored form holds no sentence, so the language can be chosen each time
 * a problem is shown. Unreadable stored text and unknown codes both end at the general "The crawl
 * failed" entry. The one piece of shared state is the table of sentences, built on first use and
 * only read afterwards.
 */
#include "website/CrawlTexts.h"

#include <nlohmann/json.hpp>

#include "core/UiText.h"

namespace norva::website {

namespace {

// Each entry lists Danish, English, Norwegian, Swedish and German, in that order. The texts are
// told apart by position alone, so a new entry has to keep it. Placeholders such as {host} must be
// spelled the same in all five and match a name in the problem's values. The keys are string views
// that own no text, so the codes they refer to have to outlive the map.
const std::map<std::string_view, UiText>& texts() {
  // A local static is built once, on the first call, even when several threads arrive together. It
  // also does not depend on the order in which other files set up their globals.
  static const std::map<std::string_view, UiText> kTexts{
      {problem::noAddress,
       {"Skriv hjemmesidens adresse", "Enter the address of the website", "Skriv inn adressen til nettstedet",
        "Ange webbplatsens adress", "Geben Sie die Adresse der Website ein"}},
      {problem::notHttp,
       {"Kun http- og https-adresser kan crawles", "Only http and https addresses can be crawled",
        "Bare http- og https-adresser kan crawles", "Endast http- och https-adresser kan crawlas",
        "Nur http- und https-Adressen können gecrawlt werden"}},
      {problem::credentials,
       {"Adresser med brugernavn eller adgangskode kan ikke crawles",
        "Addresses with a user name or password cannot be crawled",
        "Adresser med brukernavn eller passord kan ikke crawles",
        "Adresser med användarnamn eller lösenord kan inte crawlas",
        "Adressen mit Benutzername oder Passwort können nicht gecrawlt werden"}},
      {problem::invalidAddress,
       {"Adressen er ikke en gyldig webadresse", "The address is not a valid web address",
        "Adressen er ikke en gyldig nettadresse", "Adressen är inte en giltig webbadress",
        "Die Adresse ist keine gültige Webadresse"}},
      {problem::hostNotFound,
       {"Hjemmesiden {host} blev ikke fundet", "The website {host} could not be found",
        "Nettstedet {host} ble ikke funnet", "Webbplatsen {host} hittades inte",
        "Die Website {host} wurde nicht gefunden"}},
      {problem::notPublic,
       {"Kun offentlige hjemmesider kan crawles; {host} peger på en privat eller lokal adresse",
        "Only public websites can be crawled; {host} points to a private or local address",
        "Bare offentlige nettsteder kan crawles; {host} peker på en privat eller lokal adresse",
        "Endast offentliga webbplatser kan crawlas; {host} pekar på en privat eller lokal adress",
        "Nur öffentliche Websites können gecrawlt werden; {host} verweist auf eine private oder lokale Adresse"}},
      {problem::unreachable,
       {"Hjemmesiden kunne ikke nås ({url})", "The website could not be reached ({url})",
        "Nettstedet kunne ikke nås ({url})", "Webbplatsen kunde inte nås ({url})",
        "Die Website war nicht erreichbar ({url})"}},
      {problem::robotsUnreadable,
       {"Hjemmesidens robots.txt kunne ikke læses (svar {status}), så crawling er ikke tilladt",
        "The website's robots.txt could not be read (it answered {status}), so crawling is not allowed",
        "Nettstedets robots.txt kunne ikke leses (svar {status}), så crawling er ikke tillatt",
        "Webbplatsens robots.txt kunde inte läsas (svar {status}), så crawling är inte tillåten",
        "Die robots.txt der Website konnte nicht gelesen werden (Antwort {status}), daher ist Crawlen nicht erlaubt"}},
      {problem::robotsDisallow,
       {"Hjemmesidens robots.txt tillader ikke crawling af {url}",
        "The website's robots.txt does not allow crawling {url}",
        "Nettstedets robots.txt tillater ikke crawling av {url}",
        "Webbplatsens robots.txt tillåter inte crawling av {url}",
        "Die robots.txt der Website erlaubt das Crawlen von {url} nicht"}},
      {problem::httpStatus,
       {"Hjemmesiden svarede {status} ({url})", "The website answered {status} ({url})",
        "Nettstedet svarte {status} ({url})", "Webbplatsen svarade {status} ({url})",
        "Die Website antwortete {status} ({url})"}},
      {problem::notHtml,
       {"Adressen fører ikke til en webside ({type})", "The address does not lead to a web page ({type})",
        "Adressen fører ikke til en nettside ({type})", "Adressen leder inte till en webbsida ({type})",
        "Die Adresse führt nicht zu einer Webseite ({type})"}},
      {problem::tooSlow,
       {"Siden var for lang tid om at svare ({url})", "The page took too long to load ({url})",
        "Siden brukte for lang tid på å svare ({url})", "Sidan tog för lång tid att svara ({url})",
        "Die Seite hat zu lange zum Laden gebraucht ({url})"}},
      {problem::unreadable,
       {"Siden kunne ikke læses ({url})", "The page could not be read ({url})", "Siden kunne ikke leses ({url})",
        "Sidan kunde inte läsas ({url})", "Die Seite konnte nicht gelesen werden ({url})"}},
      {problem::redirectLoop,
       {"Siden viderestiller i ring ({url})", "The page redirects in a loop ({url})",
        "Siden videresender i ring ({url})", "Sidan omdirigerar i en slinga ({url})",
        "Die Seite leitet im Kreis weiter ({url})"}},
      {problem::tooManyRedirects,
       {"Siden viderestiller for mange gange ({url})", "The page redirects too many times ({url})",
        "Siden videresender for mange ganger ({url})", "Sidan omdirigerar för många gånger ({url})",
        "Die Seite leitet zu oft weiter ({url})"}},
      {problem::offSite,
       {"Siden viderestiller til en anden hjemmeside ({host})", "The page redirects to another site ({host})",
        "Siden videresender til et annet nettsted ({host})", "Sidan omdirigerar till en annan webbplats ({host})",
        "Die Seite leitet auf eine andere Website weiter ({host})"}},
      {problem::alreadyCrawled,
       {"Siden er allerede crawlet", "The page has already been crawled", "Siden er allerede crawlet",
        "Sidan har redan crawlats", "Die Seite wurde bereits gecrawlt"}},
      {problem::noPages,
       {"Ingen af hjemmesidens sider kunne læses", "No page of the website could be read",
        "Ingen av nettstedets sider kunne leses", "Ingen av webbplatsens sidor kunde läsas",
        "Keine Seite der Website konnte gelesen werden"}},
      {problem::stopped,
       {"Crawlingen blev stoppet", "The crawl was stopped", "Crawlingen ble stoppet", "Crawlingen stoppades",
        "Das Crawlen wurde abgebrochen"}},
      {problem::internal,
       {"Crawlingen mislykkedes", "The crawl failed", "Crawlingen mislyktes", "Crawlingen misslyckades",
        "Das Crawlen ist fehlgeschlagen"}},
  };
  return kTexts;
}

}  // namespace

std::string describe(const Problem& problem, std::string_view language) {
  const auto& all = texts();
  auto found = all.find(problem.code);
  // The table must keep its entry for problem::internal, because the result is used below without
  // another check. The parameter is also named problem, but C++ ignores variables when it looks up
  // a name before "::", so this still reaches the constant.
  if (found == all.end()) found = all.find(problem::internal);
  // Copied into a string of its own, since the filling below changes it and the table must stay as
  // it is.
  std::string text(inLanguage(found->second, language));
  // Each pass fills one value into the result of the pass before. With status "404" and url "/a",
  // "The website answered {status} ({url})" ends as "The website answered 404 (/a)".
  for (const auto& [name, value] : problem.values) text = fillIn(text, {{name, value}});
  return text;
}

// The keys "code" and "values" are the ones readStoredProblem looks for, so both functions have to
// change together. The values must be valid UTF-8, because dump throws on other bytes.
std::string storedProblem(const Problem& problem) {
  return nlohmann::json{{"code", problem.code}, {"values", problem.values}}.dump();
}

Problem readStoredProblem(const std::string& stored) {
  // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
  // is not an object and so takes the fallback below.
  const auto parsed = nlohmann::json::parse(stored, nullptr, false);
  Problem problem;
  // The order of the tests matters. The value is const, and reading a missing key of a const JSON
  // object with [] is undefined, so contains has to come first.
  if (!parsed.is_object() || !parsed.contains("code") || !parsed["code"].is_string()) {
    // No values are needed here, as the sentences for this code have no placeholders.
    problem.code = problem::internal;
    return problem;
  }
  // The code is not compared with the table; one that has no entry is kept as it is and gets the
  // general sentence in describe.
  problem.code = parsed["code"].get<std::string>();
  // The values are optional: a stored code alone still gives a usable problem.
  if (parsed.contains("values") && parsed["values"].is_object()) {
    for (const auto& [name, value] : parsed["values"].items()) {
      // Entries that are not strings are skipped, as get<std::string> would throw on them. From
      // {"status":"404","count":5} only status is kept.
      if (value.is_string()) problem.values[name] = value.get<std::string>();
    }
  }
  return problem;
}

}  // namespace norva::website
