#include "assistant/summary.h"

#include <regex>
#include <vector>

#include "assistant/mail_facts.h"
#include "assistant/phishing.h"
#include "core/UiText.h"

namespace norva::assistant {
namespace {

// Ends a sentence with a full stop unless it already ends with a mark of its own.
std::string endSentence(std::string sentence) {
  static const std::vector<std::string_view> kEnds{".", "?", "!", "…"};
  for (const auto end : kEnds) {
    if (sentence.size() >= end.size() &&
        sentence.compare(sentence.size() - end.size(), end.size(), end) == 0) {
      return sentence;
    }
  }
  return sentence + ".";
}

// The sentence pieces in each UI language. Pieces carry their own spaces, so a language can put
// the verb where its grammar wants it.
const UiText kQuoteOpen{"»", "“", "«", "”", "„"};
const UiText kQuoteClose{"«", "”", "»", "”", "“"};
const UiText kSuspectedPhishing{"Mistænkt phishing: ", "Suspected phishing: ",
                                "Mistenkt phishing: ", "Misstänkt nätfiske: ",
                                "Verdacht auf Phishing: "};
const UiText kTheMailFrom{"mailen fra ", "the mail from ", "e-posten fra ", "mejlet från ",
                          "die E-Mail von "};
const UiText kPretendsToBe{"mailen udgiver sig for at være {brand}",
                           "the mail pretends to be {brand}",
                           "e-posten utgir seg for å være {brand}",
                           "mejlet utger sig för att vara {brand}",
                           "die E-Mail gibt sich als {brand} aus"};
const UiText kAndAsksYouTo{" og beder dig ", " and asks you to ", " og ber deg ", " och ber dig ",
                           " und bittet Sie, "};
const UiText kActionCard{"oplyse dine kortoplysninger", "enter your card details",
                         "oppgi kortopplysningene dine", "uppge dina kortuppgifter",
                         "Ihre Kartendaten einzugeben"};
const UiText kActionPayment{"betale et beløb", "make a payment", "betale et beløp",
                            "betala ett belopp", "einen Betrag zu zahlen"};
const UiText kActionPassword{"logge ind med din adgangskode", "sign in with your password",
                             "logge inn med passordet ditt", "logga in med ditt lösenord",
                             "sich mit Ihrem Passwort anzumelden"};
const UiText kActionAccount{"bekræfte dine oplysninger", "confirm your details",
                            "bekrefte opplysningene dine", "bekräfta dina uppgifter",
                            "Ihre Daten zu bestätigen"};
const UiText kActionLink{"klikke på et link", "click a link", "klikke på en lenke",
                         "klicka på en länk", "auf einen Link zu klicken"};
const UiText kThroughLinkTo{" via et link til ", " through a link to ", " via en lenke til ",
                            " via en länk till ", " – über einen Link zu "};
const UiText kUnsolicitedFrom{"Uønsket mail fra ", "Unsolicited mail from ",
                              "Uønsket e-post fra ", "Oönskad e-post från ",
                              "Unerwünschte E-Mail von "};
const UiText kAbout{" om ", " about ", " om ", " om ", " zum Thema "};
const UiText kNewsletterFrom{"Nyhedsbrev fra ", "Newsletter from ", "Nyhetsbrev fra ",
                             "Nyhetsbrev från ", "Newsletter von "};
const UiText kOffers{" tilbyder ", " offers ", " tilbyr ", " erbjuder ", " bietet "};
const UiText kPercentOff{"{percent} % rabat", "{percent}% off", "{percent} % rabatt",
                         "{percent} % rabatt", "{percent} % Rabatt"};
const UiText kPromotionFrom{"Reklame fra ", "Promotion from ", "Reklame fra ", "Reklam från ",
                            "Werbung von "};
const UiText kAutomatedFrom{"Automatisk besked fra ", "Automated message from ",
                            "Automatisk melding fra ", "Automatiskt meddelande från ",
                            "Automatische Nachricht von "};
const UiText kAsksAboutInvoice{" spørger om faktura", " asks about invoice", " spør om faktura",
                               " frågar om faktura", " fragt zur Rechnung"};
const UiText kSentInvoice{" har sendt faktura", " sent invoice", " har sendt faktura",
                          " har skickat faktura", " sendet Rechnung"};
const UiText kInvoiceFor{" på ", " for ", " på ", " på ", " über "};
const UiText kInvoiceDue{" med betaling senest ", ", due ", " med forfall ",
                         " att betala senast ", ", fällig am "};
const UiText kWantsMeeting{" vil gerne aftale et møde", " would like to set up a meeting",
                           " vil gjerne avtale et møte", " vill boka ett möte",
                           " möchte einen Termin vereinbaren"};
const UiText kProposesMeeting{" foreslår et møde ", " proposes a meeting ",
                              " foreslår et møte ", " föreslår ett möte ",
                              " schlägt einen Termin vor: "};
const UiText kYouWroteTo{"Du skrev til ", "You wrote to ", "Du skrev til ", "Du skrev till ",
                         "Sie schrieben an "};
const UiText kAsks{" spørger", " asks", " spør", " frågar", " fragt"};
const UiText kWrites{" skriver", " writes", " skriver", " skriver", " schreibt"};
const UiText kTheSender{"Afsenderen", "The sender", "Avsenderen", "Avsändaren", "Der Absender"};

struct Words {
  std::string language;
  std::string operator()(const UiText& text) const { return std::string(inLanguage(text, language)); }
  std::string quote(const std::string& text) const {
    return (*this)(kQuoteOpen) + text + (*this)(kQuoteClose);
  }
};

std::string recipientName(const EmailText& email) {
  if (email.to.empty()) return {};
  const auto& first = email.to.front();
  const auto open = first.find('<');
  auto name = open == std::string::npos ? std::string() : trim(first.substr(0, open));
  std::erase(name, '"');
  return name.empty() ? addressOf(first) : name;
}

std::string phishingSentence(const EmailText& email, const MailFacts& facts, const Words& words) {
  const auto verdict = analysePhishing(email, facts);
  const auto pretender = verdict.brand.empty()
                             ? words(kTheMailFrom) + facts.sender_name
                             : fillIn(words(kPretendsToBe), {{"brand", verdict.brand}});
  const UiText* action = &kActionLink;
  if (verdict.action == "card") {
    action = &kActionCard;
  } else if (verdict.action == "payment") {
    action = &kActionPayment;
  } else if (verdict.action == "password") {
    action = &kActionPassword;
  } else if (verdict.action == "account") {
    action = &kActionAccount;
  }
  std::string sentence = words(kSuspectedPhishing) + pretender + words(kAndAsksYouTo) + words(*action);
  if (!verdict.bad_domain.empty()) sentence += words(kThroughLinkTo) + verdict.bad_domain;
  return endSentence(sentence);
}

std::string percentOff(const std::string& discount, const Words& words) {
  static const std::regex kPercent(R"((\d{1,2}) ?%)");
  std::smatch match;
  if (!std::regex_search(discount, match, kPercent)) return {};
  return fillIn(words(kPercentOff), {{"percent", match[1].str()}});
}

std::string invoiceSentence(const MailFacts& facts, const Words& words) {
  const auto number = findInvoiceNumber(facts.lower_own);
  const auto question = firstQuestion(facts.own_text);
  if (!question.empty()) {
    return facts.sender_name + words(kAsksAboutInvoice) + (number.empty() ? "" : " " + number) +
           ": " + shorten(question, 160);
  }
  const auto amount = findAmount(facts.own_text);
  const auto due = findDueDate(facts.own_text);
  std::string sentence = facts.sender_name + words(kSentInvoice);
  if (!number.empty()) sentence += " " + number;
  if (!amount.empty()) sentence += words(kInvoiceFor) + amount;
  if (!due.empty()) sentence += words(kInvoiceDue) + due;
  return endSentence(sentence);
}

std::string meetingSentence(const MailFacts& facts, const std::string& topic, const Words& words) {
  auto time = findMeetingTime(facts.own_text);
  // Calendar programs put "Invitation:" in front of the meeting's own title.
  static const std::regex kInvitation(
      R"(^(?:updated |opdateret )?(?:invitation|invitasjon|inbjudan|einladung) ?: ?)");
  std::smatch match;
  const auto lowerTopic = toLower(topic);
  const auto title = std::regex_search(lowerTopic, match, kInvitation)
                         ? topic.substr(static_cast<std::size_t>(match.length(0)))
                         : topic;
  const auto about = title.empty() ? std::string() : words(kAbout) + words.quote(title);
  if (time.empty()) return endSentence(facts.sender_name + words(kWantsMeeting) + about);
  const auto lowerTime = toLower(time);
  const bool relative = lowerTime.rfind("tomorrow", 0) == 0 || lowerTime.rfind("next", 0) == 0 ||
                        lowerTime.rfind("this", 0) == 0;
  const bool english = words.language == "en";
  return endSentence(facts.sender_name + words(kProposesMeeting) +
                     (english && !relative ? "on " : "") + time + about);
}

// "UX Digest #142: Forms" from the sender "UX Digest" reads "Forms": the sender is named anyway,
// and the issue number says nothing.
std::string withoutSenderName(const std::string& topic, const std::string& sender) {
  if (sender.empty() || toLower(topic).rfind(toLower(sender), 0) != 0) return topic;
  static const std::regex kIssue(
      R"(^(?:\s|[-|:]|–)*(?:(?:#|nr\.? ?|no\.? ?|issue ?|udgave ?)\d+(?:\s|[-|:]|–)*)?)");
  const auto rest = toLower(topic).substr(sender.size());
  std::smatch match;
  const auto skip =
      std::regex_search(rest, match, kIssue) ? static_cast<std::size_t>(match.length(0)) : 0;
  auto cleaned = trim(std::string_view(topic).substr(sender.size() + skip));
  return cleaned.empty() ? topic : cleaned;
}

std::string lowerFirstLetter(std::string text) {
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && !(text[1] >= 'A' && text[1] <= 'Z')) {
    text[0] = static_cast<char>(text[0] + 32);
  }
  return text;
}

}  // namespace

std::string summarise(const EmailText& email, std::string_view category,
                      std::string_view language) {
  return summarise(email, readMail(email), category, language);
}

std::string summarise(const EmailText& email, MailFacts facts, std::string_view category,
                      std::string_view language) {
  const Words words{std::string(language)};
  if (facts.sender_name.empty()) facts.sender_name = words(kTheSender);
  const auto topic = shorten(stripSubjectPrefixes(email.subject), 90);
  const auto quotedTopic = topic.empty() ? std::string() : words.quote(topic);
  const auto& sender = facts.sender_name;
  const auto about = topic.empty() ? std::string() : words(kAbout) + quotedTopic;

  if (category == "phishing") return phishingSentence(email, facts, words);
  if (category == "spam") return endSentence(words(kUnsolicitedFrom) + sender + about);
  const auto ownTopic = withoutSenderName(topic, sender);
  if (category == "newsletter") {
    return endSentence(words(kNewsletterFrom) + sender + (ownTopic.empty() ? "" : ": " + ownTopic));
  }
  if (category == "marketing") {
    const auto offer = percentOff(findDiscount(email.subject + "\n" + facts.own_text), words);
    // German writes its nouns with a capital, wherever they stand.
    const auto inSentence = words.language == "de" ? ownTopic : lowerFirstLetter(ownTopic);
    if (!offer.empty() && !percentOff(ownTopic, words).empty()) {
      return endSentence(sender + words(kOffers) + inSentence);
    }
    if (!offer.empty()) {
      return endSentence(sender + words(kOffers) + offer + (ownTopic.empty() ? "" : ": " + ownTopic));
    }
    return endSentence(words(kPromotionFrom) + sender + (ownTopic.empty() ? "" : ": " + ownTopic));
  }
  if (category == "notification") {
    return endSentence(words(kAutomatedFrom) + sender + (ownTopic.empty() ? "" : ": " + ownTopic));
  }
  if (category == "invoice") return invoiceSentence(facts, words);
  if (category == "meeting") return meetingSentence(facts, topic, words);

  const auto statement = shorten(firstStatement(facts.own_text), 160);
  if (category == "sent") {
    return endSentence(words(kYouWroteTo) + recipientName(email) + about +
                       (statement.empty() ? "" : ": " + statement));
  }
  const auto question = firstQuestion(facts.own_text);
  if (!question.empty()) return sender + words(kAsks) + about + ": " + shorten(question, 160);
  return endSentence(sender + words(kWrites) + about + (statement.empty() ? "" : ": " + statement));
}

}  // namespace norva::assistant
