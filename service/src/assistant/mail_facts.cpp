/*
 * Turns one e-mail into the facts the rules work from, and cuts amounts, dates, numbers and
 * sentences out of its text. readMail goes in layers: body text, sender, the user's relation to
 * the message, then the signs of lists and machines, because later flags are built from earlier
 * ones. The find functions search a lower-cased copy and cut the same byte range out of the
 * original, so they depend on toLower keeping the length of the text. Questions and statements are
 * picked sentence by sentence, with greetings stripped on the way. Apart from constant tables and
 * patterns, nothing is kept between calls.
 */
#include "assistant/mail_facts.h"

#include <algorithm>
#include <regex>

namespace norva::assistant {
namespace {

// How a mailing list offers a way off it. Plain "afmeld"/"abmelden" stays out: customers write
// it when they cancel a booking.
const std::vector<std::string_view> kUnsubscribeTerms{
    "unsubscribe", "afmeld nyhedsbrev", "afmeld her", "afmeld dig", "afmeld nyhedsmails",
    "frameld dig", "opt out", "opt-out", "manage preferences", "manage your subscription",
    "administrer dine præferencer", "administrer abonnement", "ikke længere modtage",
    "no longer wish to receive", "stop receiving", "update your preferences",
    "meld deg av", "avmeld", "avslutt abonnementet", "administrer innstillingene",
    "ikke lenger motta", "avsluta prenumeration", "avregistrera", "hantera dina inställningar",
    "inte längre få", "abbestellen", "hier abmelden", "vom newsletter abmelden",
    "einstellungen verwalten", "keine e-mails mehr"};

// Local parts that mass mail is sent from; on their own they prove nothing.
const std::vector<std::string_view> kBulkLocalParts{
    "newsletter", "news", "nyheder", "nyhedsbrev", "nyheter", "nyhetsbrev", "marketing",
    "kampagne", "kampanje", "kampanj", "offers", "angebote", "deals", "promo", "tilbud",
    "erbjudanden", "info", "hello", "team", "tickets", "billetter", "biljett", "digest",
    "redaktion", "redaksjon"};

// Headers of mail sent to a list or by a bulk-mail service.
const std::vector<std::string_view> kListHeaders{
    "List-Unsubscribe", "List-Id", "List-Post", "Feedback-ID", "X-Campaign-Id", "X-Campaign",
    "X-Mailgun-Tag", "X-MC-User", "X-SES-Outgoing"};

// Compared with the whole local part or the part before a plus tag: "billing" and "billing+eu"
// match, "billingteam" does not. Entries must be lower case, like the sender address they are held
// against.
const std::vector<std::string_view> kAutomatedLocalParts{
    "noreply", "no-reply", "no_reply", "donotreply", "do-not-reply", "notifications", "notification",
    "notify", "alerts", "alert", "mailer-daemon", "postmaster", "system", "automated", "bounce",
    "bounces", "calendar", "kalender", "robot", "billing", "invoices", "faktura", "regnskab",
    "receipts", "status", "rechnung", "keine-antwort", "ingen-svar", "ikke-svar",
    "benachrichtigung", "varsling", "avisering", "security", "account-security-noreply"};

// Tested only at the very start of the lower-cased subject, so "Re: Accepted: ..." does not count.
const std::vector<std::string_view> kAutomatedSubjects{
    "accepteret:", "accepted:", "afvist:", "declined:", "foreløbig:", "tentative:",
    "automatisk svar", "automatic reply", "autosvar", "out of office", "fraværende", "undeliverable",
    "kunne ikke leveres", "delivery status notification", "automatisches antwort",
    "automatische antwort", "abwesenheitsnotiz", "automatiskt svar", "fravær", "frånvaro",
    "angenommen:", "abgelehnt:", "godtatt:", "avslått:", "accepterat:", "avböjt:",
    "unzustellbar", "kunde inte levereras"};

// Lower-casing keeps byte offsets, so a match in the lower-case text cuts the same bytes here.
std::string cut(std::string_view original, const std::smatch& match, std::size_t group) {
  // position() counts from the start of the searched text, for later matches of a regex iterator
  // too, so it can index the original directly.
  const auto start = static_cast<std::size_t>(match.position(group));
  return trim(original.substr(start, static_cast<std::size_t>(match.length(group))));
}

// The line of text that holds the position, without its line breaks. The position must lie on a
// character of the line, not on the break itself; amount matches start with a currency or a digit,
// so they meet this.
std::string_view lineAround(std::string_view text, std::size_t position) {
  const auto before = text.rfind('\n', position);
  const auto start = before == std::string_view::npos ? 0 : before + 1;
  const auto end = text.find('\n', position);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The longest match carries the most detail: with "fredag" in one place and "torsdag kl. 10" in
// another, the second is returned. On equal length the earlier one stays, and no match gives an
// empty string.
std::string longestMatch(std::string_view text, const std::regex& pattern) {
  const auto lower = toLower(text);
  std::string best;
  for (auto it = std::sregex_iterator(lower.begin(), lower.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    auto found = cut(text, *it, 0);
    if (found.size() > best.size()) best = std::move(found);
  }
  return best;
}

// Needs a non-empty sentence, because back() is read for short ones. Words are counted as spaces
// plus one.
bool isGreeting(const std::string& sentence) {
  const auto lower = toLower(sentence);
  static const std::vector<std::string_view> kGreetings{
      "hej", "hejsa", "hi", "hello", "dear", "kære", "goddag", "god morgen", "godmorgen",
      "good morning", "morning", "hey", "halløj", "morn", "til ", "to ", "hei", "kjære",
      "kära", "bästa", "god morgon", "hallo", "liebe", "lieber", "sehr geehrte", "guten tag",
      "guten morgen", "moin"};
  const auto words = std::count(lower.begin(), lower.end(), ' ') + 1;
  const bool opensWithGreeting =
      countTerms(lower, kGreetings) > 0 &&
      std::any_of(kGreetings.begin(), kGreetings.end(),
                  [&](auto greeting) { return lower.rfind(greeting, 0) == 0; });
  // The word limit keeps a full sentence that merely opens with "Hej" from being dropped. The
  // second test catches a bare name such as "Anna,", which holds no greeting word but ends in a
  // comma.
  return (opensWithGreeting && words <= 6) || (words <= 2 && lower.back() == ',');
}

// "Hej Anna, har du tid ...?" becomes "Har du tid ...?".
std::string withoutGreeting(std::string sentence) {
  // The comma must come within the first 30 bytes, and it is passed on to isGreeting, whose rule
  // for bare names needs it. "Anna, kan du ringe?" has its comma at 4, "Anna," passes as a
  // greeting, and "Kan du ringe?" is left.
  const auto comma = sentence.find(", ");
  if (comma == std::string::npos || comma > 30 || !isGreeting(sentence.substr(0, comma + 1))) {
    return sentence;
  }
  auto rest = sentence.substr(comma + 2);
  if (!rest.empty() && rest[0] >= 'a' && rest[0] <= 'z') rest[0] = static_cast<char>(rest[0] - 32);
  // Letters such as æ, ø and å take two bytes in UTF-8, the first being 0xC3, and their capitals
  // lie 0x20 lower in the second byte: å is C3 A5, Å is C3 85. B7 is the division sign and has no
  // capital; BF (ÿ) is left out because its capital lies outside this block.
  if (rest.size() > 1 && static_cast<unsigned char>(rest[0]) == 0xC3) {
    const auto next = static_cast<unsigned char>(rest[1]);
    if (next >= 0xA0 && next <= 0xBE && next != 0xB7) rest[1] = static_cast<char>(next - 0x20);
  }
  return rest;
}

}  // namespace

// Header names are compared without regard to case and the first one that matches wins. A missing
// header and a blank one both come back empty, so callers can't tell them apart.
std::string headerValue(const EmailText& email, std::string_view name) {
  const auto wanted = toLower(name);
  for (const auto& [headerName, value] : email.headers) {
    if (toLower(headerName) == wanted) return trim(value);
  }
  return {};
}

// An exact comparison: pass a lower-case registrable domain, since "mail.gmail.com" or "Gmail.com"
// would not be found.
bool isFreeMailDomain(std::string_view domain) {
  static const std::vector<std::string_view> kFreeMail{
      "gmail.com", "googlemail.com", "hotmail.com", "hotmail.dk", "outlook.com", "outlook.dk",
      "live.com", "live.dk", "yahoo.com", "yahoo.dk", "icloud.com", "me.com", "aol.com", "mail.ru",
      "gmx.com", "gmx.de", "gmx.net", "web.de", "t-online.de", "protonmail.com", "proton.me",
      "jubii.dk", "mail.dk", "hotmail.se", "hotmail.no", "live.se", "live.no", "yahoo.se",
      "yahoo.no", "online.no", "telia.com"};
  return std::find(kFreeMail.begin(), kFreeMail.end(), domain) != kFreeMail.end();
}

MailFacts readMail(const EmailText& email) {
  MailFacts facts;
  // The HTML body is used only when the text body is blank after trimming.
  facts.plain_text = trim(email.body_text).empty() ? htmlToText(email.body_html)
                                                   : collapseWhitespace(email.body_text, true);
  facts.own_text = stripQuotedText(facts.plain_text);
  facts.lower_subject = toLower(trim(email.subject));
  facts.lower_own = facts.lower_subject + "\n" + toLower(facts.own_text);
  facts.sender = addressOf(email.from_email);
  const auto senderHost = domainOfAddress(facts.sender);
  facts.sender_domain = registrableDomain(senderHost);

  // The name comes from the first source that has one: the name field, the text before "<" in the
  // address field, then the local part of the address.
  facts.sender_name = trim(email.from_name);
  if (facts.sender_name.empty()) {
    const auto open = email.from_email.find('<');
    if (open != std::string::npos) facts.sender_name = trim(email.from_email.substr(0, open));
    // "\"Lene Holm\" <...>" keeps no quotes.
    facts.sender_name.erase(std::remove(facts.sender_name.begin(), facts.sender_name.end(), '"'),
                            facts.sender_name.end());
  }
  if (facts.sender_name.empty()) facts.sender_name = localPartOf(facts.sender);

  const auto user = addressOf(email.user_email);
  const auto userDomain = registrableDomain(domainOfAddress(user));
  // A stated direction decides on its own. The addresses are compared only when the direction is
  // empty, so a message users send to themselves and marked otherwise is not outgoing.
  facts.outgoing = email.direction == "outgoing" ||
                   (email.direction.empty() && !user.empty() && facts.sender == user);
  // Two people at gmail.com share a domain but no company, hence the check for free mail domains.
  facts.internal_sender = !user.empty() && !facts.outgoing && facts.sender_domain == userDomain &&
                          !isFreeMailDomain(userDomain);
  for (const auto& address : email.to)
    facts.user_in_to |= !user.empty() && addressOf(address) == user;
  for (const auto& address : email.cc)
    facts.user_in_cc |= !user.empty() && addressOf(address) == user;

  // Links come from the HTML body even when the text body supplied plain_text, so the two lists
  // can cover different content.
  facts.links = extractLinks(email.body_html);
  facts.urls = extractUrls(facts.plain_text);
  const auto precedence = toLower(headerValue(email, "Precedence"));
  // Precedence counts by its value; the headers in the list count by being present with any
  // non-blank value.
  facts.list_headers =
      precedence == "bulk" || precedence == "list" || precedence == "junk" ||
      std::any_of(kListHeaders.begin(), kListHeaders.end(),
                  [&](auto name) { return !headerValue(email, name).empty(); });
  // The text test reads own_text, so a newsletter footer in a quoted message does not count there.
  // For links it is the visible text that is tested, not the address.
  const bool unsubscribeLine =
      countTerms(toLower(facts.own_text), kUnsubscribeTerms) > 0 ||
      std::any_of(facts.links.begin(), facts.links.end(), [](const Link& link) {
        return countTerms(toLower(link.text), kUnsubscribeTerms) > 0;
      });
  facts.has_unsubscribe = facts.list_headers || unsubscribeLine;

  const auto local = localPartOf(facts.sender);
  const auto autoSubmitted = toLower(headerValue(email, "Auto-Submitted"));
  // Any one sign is enough: a listed local part, a no-reply spelling anywhere in it, an
  // Auto-Submitted header other than "no", or a typical subject opening. A colleague's "Accepted:
  // ..." calendar reply is therefore automated too, and direct_from_person becomes false for it.
  facts.automated_sender =
      std::any_of(kAutomatedLocalParts.begin(), kAutomatedLocalParts.end(),
                  [&](auto part) {
                    return local == part || local.rfind(std::string(part) + "+", 0) == 0;
                  }) ||
      local.find("noreply") != std::string::npos || local.find("no-reply") != std::string::npos ||
      local.find("donotreply") != std::string::npos ||
      (!autoSubmitted.empty() && autoSubmitted != "no") ||
      std::any_of(kAutomatedSubjects.begin(), kAutomatedSubjects.end(),
                  [&](auto prefix) { return facts.lower_subject.rfind(prefix, 0) == 0; });
  // Built on unsubscribeLine rather than has_unsubscribe: mail from "newsletter@" with a List-Id
  // header but no unsubscribe wording sets list_headers and leaves this false.
  facts.bulk_sender =
      unsubscribeLine &&
      (facts.automated_sender ||
       std::any_of(kBulkLocalParts.begin(), kBulkLocalParts.end(), [&](auto part) {
         return local == part || local.rfind(std::string(part) + "+", 0) == 0;
       }));
  static const std::vector<std::string_view> kSalesLocalParts{
      "sales", "salg", "udsalg", "försäljning", "vertrieb", "shop", "store", "butik"};
  const auto isOneOf = [&](const std::vector<std::string_view>& parts) {
    return std::any_of(parts.begin(), parts.end(), [&](auto part) { return local == part; });
  };
  // Must come last, as it reads the flags set above. Here a bulk or sales local part rules a
  // sender out even without an unsubscribe line: "info@" is never direct. These names are compared
  // whole, without the plus tag.
  facts.direct_from_person = (facts.user_in_to || facts.user_in_cc) && !facts.automated_sender &&
                             !facts.list_headers && !facts.bulk_sender &&
                             !isOneOf(kBulkLocalParts) && !isOneOf(kSalesLocalParts);
  return facts;
}

std::string findAmount(std::string_view text) {
  // A number needs a currency before or after it, where ",-" counts as one. The \b after "kr"
  // stops "3 krav" from reading as three kroner.
  static const std::regex kAmount(
      R"((?:kr\.|kr|dkk|eur|sek|nok|gbp|usd|€|£|\$) ?\d+(?:[.,]\d{3})*(?:[.,]\d{1,2})?|)"
      R"(\d+(?:[.,]\d{3})*(?:[.,]\d{1,2})? ?(?:kr\.|kr\b|dkk|eur|sek|nok|gbp|usd|€|,-))");
  static const std::vector<std::string_view> kTotalWords{
      "i alt", "total", "at betale", "beløb", "amount due", "to pay", "balance", "samlet"};
  const auto lower = toLower(text);
  std::string first;
  for (auto it = std::sregex_iterator(lower.begin(), lower.end(), kAmount);
       it != std::sregex_iterator(); ++it) {
    auto found = cut(text, *it, 0);
    const auto line = lineAround(lower, static_cast<std::size_t>(it->position(0)));
    if (countTerms(line, kTotalWords) > 0) return found;
    if (first.empty()) first = std::move(found);
  }
  return first;
}

std::string findInvoiceNumber(std::string_view text) {
  // The number must follow a label word. It has at most four letters, an optional hyphen, then at
  // least four digits or hyphens that start and end with a digit: "Faktura nr. 2025-118" gives
  // "2025-118", while "Faktura 118" gives nothing.
  static const std::regex kNumber(
      R"((?:fakturanummer|fakturanr|faktura|invoice|kreditnota|rechnungsnummer|rechnung|gutschrift)\.?\s*(?:nr\.?|no\.?|number|nummer)?)"
      R"(\s*[:#]?\s*#?\s*([a-z]{0,4}-?\d[\d-]{2,}\d))");
  const auto lower = toLower(text);
  std::smatch match;
  if (!std::regex_search(lower, match, kNumber)) return {};
  auto number = cut(text, match, 1);
  // Upper case gives "inv-4471" and "INV-4471" the same result.
  std::transform(number.begin(), number.end(), number.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return number;
}

std::string findDueDate(std::string_view text) {
  // The form without a year stands last because the first alternative that fits is taken; placed
  // earlier, it would cut "15. april 2025" down to "15. april". The Nordic and German letters are
  // alternatives of their own, since a bracket class would match their single bytes.
  static const std::string kDate =
      R"((\d{1,2}\. ?(?:[a-z]|æ|ø|å|ä|ö|ü)+\.? \d{4}|\d{1,2}[./-]\d{1,2}[./-]\d{2,4}|)"
      R"(\d{1,2}(?:st|nd|rd|th)? [a-z]+ \d{4}|[a-z]+ \d{1,2}(?:st|nd|rd|th)?,? \d{4}|)"
      R"(\d{1,2}\. ?(?:[a-z]|æ|ø|å)+))";
  // The date is the only capturing group, so group 1 leaves out the label. A new group added
  // before it must be non-capturing.
  static const std::regex kDue(
      R"((?:forfaldsdato|forfallsdato|förfallodatum|forfald|betales senest|betales innen|betalas senast|)"
      R"(betalingsfrist|senest|fällig am|zahlbar bis|fällig|due date|due by|due on|payment due|due))"
      R"(\s*:?\s*(?:den |d\. |on |by )?)" +
      kDate);
  const auto lower = toLower(text);
  std::smatch match;
  if (!std::regex_search(lower, match, kDue)) return {};
  return cut(text, match, 1);
}

// Runs a Danish/Scandinavian, an English and a German pattern over the text and keeps the longest
// find, on the view that the right language matches the most detail.
std::string findMeetingTime(std::string_view text) {
  static const std::string kClockDa =
      R"((?: (?:kl\.?|klokken) ?\d{1,2}(?:[.:]\d{2})?(?:(?:-|–| til )\d{1,2}(?:[.:]\d{2})?)?))";
  // Danish and Norwegian share their weekdays; Swedish spells three of them its own way.
  static const std::regex kDanish(
      R"((?:(?:på |næste |neste |nästa )?(?:mandag|tirsdag|onsdag|torsdag|fredag|lørdag|søndag|)"
      R"(måndag|tisdag|lördag|söndag)|i morgen|i overmorgen|i övermorgon))"
      R"((?: (?:den|d\.) \d{1,2}\.(?: (?:[a-z]|æ|ø|å)+\.?)?)?)" +
      kClockDa + "?");
  static const std::string kMonths =
      "(?:january|february|march|april|may|june|july|august|september|october|november|"
      "december|jan|feb|mar|apr|jun|jul|aug|sep|sept|oct|nov|dec)";
  static const std::string kClockEn =
      R"((?: (?:at|from) \d{1,2}(?:[:.]\d{2})? ?(?:am|pm)?(?:(?:-|–| to )\d{1,2}(?:[:.]\d{2})? ?(?:am|pm)?)?))";
  static const std::regex kEnglish(
      R"((?:(?:next |this )?(?:monday|tuesday|wednesday|thursday|friday|saturday|sunday)|tomorrow))"
      R"((?:,? (?:\d{1,2}(?:st|nd|rd|th)?(?: )" +
      kMonths + R"()?|)" + kMonths + R"( \d{1,2}(?:st|nd|rd|th)?))?)" + kClockEn + "?");
  // "morgen" also matches inside the Danish "i morgen", but there the Danish find is longer and
  // wins.
  static const std::regex kGerman(
      R"((?:(?:am |nächsten )?(?:montag|dienstag|mittwoch|donnerstag|freitag|samstag|sonntag)|morgen))"
      R"((?:,? (?:den )?\d{1,2}\.(?: (?:[a-z]|ä|ö|ü)+)?)?(?: um \d{1,2}(?:[:.]\d{2})? uhr)?)");
  auto danish = longestMatch(text, kDanish);
  auto english = longestMatch(text, kEnglish);
  auto german = longestMatch(text, kGerman);
  // "morgen" alone is too common in German to name a time.
  if (toLower(german) == "morgen") german.clear();
  // German must beat both others outright; Danish wins a tie with English. With nothing found, the
  // empty Danish string is returned.
  if (german.size() > danish.size() && german.size() > english.size()) return german;
  return danish.size() >= english.size() ? danish : english;
}

std::string findDiscount(std::string_view text) {
  // The words around the percentage are optional, so a bare "25 %" matches; taking the longest
  // match prefers "op til 25 % rabat" elsewhere in the text.
  static const std::regex kDiscount(
      R"((?:spar |save |up to |op til )?\d{1,2} ?% ?(?:rabat|off|discount)?)");
  return longestMatch(text, kDiscount);
}

// Questions put to the reader ("Kan I ...?", "Could you ...?") say what the sender wants better
// than a rhetorical one ("Det burde vel være 95 kr.?").
bool addressesReader(const std::string& sentence) {
  static const std::vector<std::string_view> kSecondPerson{
      "du ", "dig", "din ", "dit ", "dine", "jer ", "jer?", "jeres", "you", "your", "deg",
      "dere", "ditt", "ni ", "er ", "dina", "sie ", "ihnen", "ihr ", "ihre", "dir", "dich",
      "euch", "könnt ihr", "kannst du"};
  const auto lower = toLower(sentence);
  // The Danish "I" (you, plural) differs from the preposition "i" only by its capital, so it is
  // looked for in the original sentence. An English "I" passes this test as well.
  return countTerms(lower, kSecondPerson) > 0 || sentence.find(" I ") != std::string::npos ||
         sentence.rfind("I ", 0) == 0;
}

// The first question that addresses the reader is returned at once; the first question of another
// kind is kept as a fallback. Empty when no sentence has a question mark.
std::string firstQuestion(std::string_view ownText) {
  std::string first;
  for (const auto& sentence : splitSentences(ownText)) {
    if (sentence.find('?') == std::string::npos) continue;
    if (addressesReader(sentence)) return withoutGreeting(sentence);
    if (first.empty()) first = withoutGreeting(sentence);
  }
  return first;
}

std::string firstStatement(std::string_view ownText) {
  // Taken by value, because the sentence is moved from and trimmed below.
  for (auto sentence : splitSentences(ownText)) {
    if (isGreeting(sentence)) continue;
    sentence = withoutGreeting(std::move(sentence));
    // The loop removes a whole run such as "..." and leaves "?" and "!" in place. A sentence that
    // held nothing else becomes empty, and the next one is tried.
    while (!sentence.empty() && (sentence.back() == '.' || sentence.back() == ','))
      sentence.pop_back();
    if (!sentence.empty()) return sentence;
  }
  return {};
}

}  // namespace norva::assistant
