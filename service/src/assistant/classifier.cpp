#include "assistant/classifier.h"

#include <algorithm>
#include <cctype>

#include "assistant/language.h"
#include "assistant/mail_facts.h"
#include "assistant/phishing.h"
#include "assistant/summary.h"
#include "core/UiText.h"

namespace norva::assistant {
namespace {

const std::vector<std::string_view> kSpamTerms{
    "you have won", "you've won", "du har vundet", "du har vunnet", "du har vunnit",
    "sie haben gewonnen", "selected as the winner", "udtrukket som vinder", "trukket ut som vinner",
    "dragits som vinnare", "als gewinner", "lottery", "lotteri", "lotterie", "claim your prize",
    "krav din præmie", "hent premien", "hämta ditt pris", "fordern sie jetzt ihren preis",
    "ihren preis an", "inheritance", "erbschaft", "arv på", "ett arv", "beneficiary",
    "begunstiget", "förmånstagare", "begünstigter", "next of kin", "nærmeste pårørende",
    "närmaste anhöriga", "nächste angehörige", "million dollars", "millioner dollar",
    "miljoner dollar", "millionen dollar", "bitcoin", "crypto", "krypto", "guaranteed return",
    "garanteret afkast", "garantert avkastning", "garanterad avkastning", "garantierte rendite",
    "double your", "fordobl", "doble investeringen", "dubbla din", "verdoppeln sie",
    "investment opportunity", "investeringsmulighed", "investeringsmulighet",
    "investeringsmöjlighet", "investitionsmöglichkeit", "first page of google",
    "første side på google", "första sidan på google", "erste seite bei google", "top ranking",
    "seo services", "seo-tjenester", "seo-tjänster", "seo-dienstleistungen", "backlinks",
    "b2b leads", "b2b-leads", "email list", "e-postliste", "e-postlista", "e-mail-liste",
    "leads database", "casino", "replica", "replika", "viagra", "miracle pill", "mirakelpille",
    "mirakelpiller", "wunderpille", "100% free", "100% gratis", "100% kostenlos", "risk free",
    "risikofri", "riskfri", "risikofrei", "act now", "handl nu", "handle nå", "agera nu",
    "jetzt handeln", "make money from home", "tjen penge hjemmefra", "tjen penger hjemmefra",
    "tjäna pengar hemifrån", "geld verdienen von zu hause", "earn money", "gift card",
    "gavekort på", "presentkort på", "gutschein über", "-80%", "-90%", "100% garanteret",
    "100% garantert", "100% garanterat", "100% guaranteed", "100% garantiert", "free sample",
    "gratis prøve", "gratis provperiod", "kostenlos testen", "decision makers",
    "beslutningstagere", "beslutningstakere", "beslutsfattare", "entscheider"};
// The push of a mass mailing: answer with one word, click now.
const std::vector<std::string_view> kPushyCalls{
    "reply yes", "svar ja", "svara ja", "mit ja", "click here", "klik her", "klikk her",
    "klicka här", "klicken sie hier", "act now", "handl nu", "handle nå", "agera nu",
    "jetzt handeln", "before midnight", "inden midnat", "før midnatt", "före midnatt",
    "vor mitternacht", "før lageret er tomt", "while stocks last"};
// Greetings of mail written to nobody in particular.
const std::vector<std::string_view> kGenericGreetings{
    "dear friend", "kære ven", "kjære venn", "kära vän", "lieber freund", "hi friend", "hej ven",
    "hei venn", "hej vän", "hallo freund", "dear website owner", "dear business owner",
    "kære virksomhedsejer", "kjære bedriftseier", "kära företagare", "sehr geehrter unternehmer",
    "dear sir/madam"};
const std::vector<std::string_view> kCommercialTerms{
    "offer", "tilbud", "price", "pris", "services", "ranking", "seo", "$", "usd", "guarantee",
    "angebot", "preis", "erbjud", "offert"};
// Top-level domains that mostly carry throwaway senders.
const std::vector<std::string_view> kThrowawayEndings{".top", ".biz", ".xyz", ".click", ".loan",
                                                      ".win", ".bid", ".icu", ".shop"};
const std::vector<std::string_view> kShortenerHosts{"bit.ly", "tinyurl.com", "t.ly", "is.gd",
                                                    "cutt.ly", "rb.gy"};

const std::vector<std::string_view> kNewsletterTerms{
    "nyhedsbrev", "newsletter", "digest", "ugens", "månedens", "this week", "denne uge",
    "in this issue", "i dette nummer", "udgave", "issue", "read more", "læs mere", "weekly",
    "ugentlig", "artikel", "article", "nyheder", "news", "tips", "nyhetsbrev", "ukens",
    "denne uken", "i denne utgaven", "les mer", "artikkel", "nyheter", "veckans", "månadens",
    "denna vecka", "i detta nummer", "läs mer", "artiklar", "diese woche", "der woche",
    "in dieser ausgabe", "weiterlesen", "artikel des monats", "des monats", "neuigkeiten",
    "nachrichten", "tipps", "mehr erfahren"};
const std::vector<std::string_view> kMarketingTerms{
    "% rabat", "% off", "rabat", "discount", "tilbud", "offer", "sale", "udsalg", "spar ", "save ",
    "kun i dag", "only today", "today only", "limited time", "begrænset", "gratis fragt",
    "free shipping", "free delivery", "køb nu", "buy now", "shop now", "rabatkode",
    "discount code", "kampagne", "early bird", "early-bird", "tickets", "billetter",
    "book din plads", "reserve your seat", "tilmeld dig", "sign up", "webinar", "free trial",
    "gratis prøve", "opgrader", "upgrade", "black friday", "bestil nu", "order now", "rabatt",
    "bare i dag", "kjøp nå", "handle nå", "rabattkode", "salg", "kampanje", "meld deg på",
    "sikre deg plass", "oppgrader", "endast idag", "köp nu", "handla nu", "rabattkoden",
    "fri frakt", "rea", "erbjudande", "anmäl dig", "uppgradera", "spara ", "nur heute",
    "jetzt kaufen", "jetzt shoppen", "gutscheincode", "kostenloser versand", "gratis versand",
    "angebot", "frühbucher", "jetzt anmelden", "upgraden", "sparen sie", "webinarium",
    "webinar"};

const std::vector<std::string_view> kAlertTerms{
    "down", "nede", "not responding", "svarer ikke", "failed", "fejlede", "mislykkedes",
    "critical", "kritisk", "error", "fejl", "afvist betaling", "payment declined", "svarar inte",
    "ligger nere", "antwortet nicht", "nicht erreichbar", "fehlgeschlagen", "feilet",
    "misslyckades"};
// An all-clear says so in its subject ("is back up") and still mentions the alert it ends
// ("... minutes of downtime").
const std::vector<std::string_view> kRecoveryTerms{
    "back up", "up again", "oppe igen", "resolved", "recovered", "løst", "virker igen",
    "kører igen", "oppe igjen", "fungerer igjen", "uppe igen", "fungerar igen", "wieder online",
    "behoben"};
const std::vector<std::string_view> kExpiryTerms{
    "udløber", "expires", "expiring", "fornyes", "renewal", "fornyelse", "opsiges", "utløper",
    "fornye", "går ut", "förnya", "läuft", "verlängern"};

const std::vector<std::string_view> kInvoiceTerms{
    "faktura", "invoice", "kreditnota", "credit note", "betalingspåmindelse", "payment reminder",
    "rykker", "purring", "påminnelse", "rechnung", "gutschrift", "mahnung", "zahlungserinnerung"};
const std::vector<std::string_view> kOverdueTerms{
    "rykker", "påmindelse", "reminder", "overdue", "forfalden", "forfaldne", "ikke betalt",
    "unpaid", "final notice", "inkasso", "purring", "forfalt", "påminnelse", "förfallen",
    "inte betald", "mahnung", "überfällig", "nicht bezahlt", "noch nicht bezahlt"};

const std::vector<std::string_view> kMeetingTerms{
    "møde", "mødes", "meeting", "meet ", "call", "opkald", "teams", "zoom", "kalender", "calendar",
    "invitation", "invite", "ses ", "catch up", "workshop", "kick-off", "kickoff", "demo",
    "gennemgang", "walkthrough", "møte", "møtes", "samtale", "invitasjon", "oppstartsmøte",
    "lunsj", "möte", "träffas", "samtal", "inbjudan", "startmöte", "lunch", "termin", "treffen",
    "besprechung", "telefonieren", "einladung", "mittagessen", "frokost"};
const std::vector<std::string_view> kAvailabilityTerms{
    "passer det", "passer dig", "passer jer", "hvornår passer", "har du tid", "har i tid",
    "er du ledig", "ledige tider", "when suits", "does that work", "would that work",
    "works for you", "work for you", "are you available", "are you free", "do you have time",
    "available", "når passer", "passer det for deg", "passar det", "när passar", "passt es",
    "wann passt", "hast du", "haben sie zeit", "kommer du", "kommst du", "are you coming"};

const std::vector<std::string_view> kRequestTerms{
    "giv besked", "giv lige besked", "vend gerne tilbage", "send mig", "send os", "send venligst",
    "bekræft venligst", "lad mig høre", "lad os høre", "hører gerne fra", "ser frem til at høre",
    "ring til mig", "ring lige", "kig gerne på", "tag gerne et kig", "skriv gerne", "husk at",
    "please let me know", "let me know", "please send", "please confirm", "get back to me",
    "look forward to hearing", "please advise", "please review", "have a look", "take a look",
    "drop me a line", "give me a call", "send gjerne", "gi beskjed", "ring meg", "husk å",
    "skicka gärna", "hör av dig", "ring mig", "kom ihåg att", "bitte senden", "bitte prüfen",
    "bitte tragt", "melden sie sich", "rufen sie mich", "ruf mich", "bitte um"};
const std::vector<std::string_view> kThanksTerms{
    "tak for", "tusind tak", "mange tak", "thanks", "thank you", "perfekt", "det virker",
    "works now", "it works", "fungerer nu", "virker nu", "all good", "det ser godt ud",
    "looks great", "takk for", "tusen takk", "tack för", "tusen tack", "vielen dank",
    "danke für"};
const std::vector<std::string_view> kForInformationTerms{
    "til orientering", "fyi", "bare til info", "kun til info", "for your information",
    "just so you know", "just a heads-up", "bare så du ved det", "bare så du vet",
    "för kännedom", "bara så du vet", "zur info", "nur zur info", "zur kenntnis"};
const std::vector<std::string_view> kUrgencyTerms{
    "haster", "hurtigst muligt", "snarest", "akut", "asap", "inden i morgen", "senest i dag",
    "i løbet af dagen", "nede", "virker ikke", "kan ikke", "fejl", "kritisk", "sidste frist",
    "deadline", "omgående", "straks", "urgent", "urgently", "as soon as possible", "by today",
    "end of day", "immediately", "is down", "not working", "broken", "can't", "cannot", "error",
    "critical", "overdue", "så fort som mulig", "snarest mulig", "akutt", "fungerer ikke",
    "brådskande", "så snart som möjligt", "fungerar inte", "läcker", "dringend",
    "so schnell wie möglich", "sofort", "eilt", "funktioniert nicht", "heute noch"};
const std::vector<std::string_view> kCustomerTerms{
    "vores hjemmeside", "vores webshop", "vores side", "vores booking", "vores ordre",
    "vores projekt", "vores aftale", "jeres tilbud", "tilbud på", "pris på", "prisoverslag",
    "webshoppen", "hjemmesiden", "our website", "our site", "our shop", "our online",
    "our booking", "our order", "our project", "your quote", "a quote", "an estimate",
    "pricing for", "the website", "the shop", "vores kunder", "our customers", "bookingsiden",
    "the booking page", "forsiden", "the home page", "lancering", "the launch", "tilbud", "ordre",
    "bestilling", "order", "quote", "jeres faktura", "your invoice", "spørgsmål til faktura",
    "question about invoice", "besøgende", "visitors", "administrationen", "the admin",
    "kunderne", "customers", "booking", "åbningstider", "opening hours", "fragt", "shipping",
    "leveringstid", "delivery time", "nettsiden", "nettbutikken", "kundene", "fakturaen deres",
    "tilbudet deres", "åpningstider", "webbshoppen", "hemsidan", "offert", "beställ", "kunder",
    "er faktura", "er offert", "kundportalen", "website", "onlineshop", "kunden", "angebot",
    "auftrag", "ihrer rechnung", "ihr angebot", "kundenportal", "workshop", "the site",
    "our newsletter", "vores nyhedsbrev", "nyhetsbrevet vårt", "vårt nyhetsbrev",
    "unserem newsletter", "deposit", "depositum", "handpenning", "anzahlung", "preis", "pris",
    "kosten", "koste", "kostar", "cost", "was würde", "vad skulle", "hva vil", "what would",
    "hvad vil", "order", "ordre", "bestellung", "bestellt", "renover", "terrass", "terrasse",
    "altan", "reparer", "laga", "reparieren", "vorbeikommen", "eingebaut", "verlegt", "bauen",
    "komma förbi", "bygga", "bygget", "kontaktskjema", "domene", "domain", "alt text",
    "fakturan", "fakturaen", "rechnung an", "the invoice", "theke", "bardisk", "rampe", "ramp"};
// Words of a customer asking about the invoice the user sent, not of a supplier sending one.
const std::vector<std::string_view> kInvoiceQuestionTerms{
    "jeres faktura", "your invoice", "spørgsmål til faktura", "question about invoice",
    "fakturaen deres", "er faktura", "ihrer rechnung", "ihre rechnung", "fakturan till",
    "fakturaen til", "the invoice to", "rechnung an", "bezahlen können", "betala er faktura"};

// Three or more words in capitals in a row ("KUN I DAG"), past the first word of the subject.
bool hasShoutedPhrase(const std::string& subject) {
  int run = 0;
  bool first = true;
  std::size_t start = 0;
  while (start < subject.size()) {
    auto end = subject.find(' ', start);
    if (end == std::string::npos) end = subject.size();
    const auto word = std::string_view(subject).substr(start, end - start);
    const bool letters = !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
      return std::isalpha(c) != 0;
    });
    const bool capitals = letters && std::all_of(word.begin(), word.end(), [](unsigned char c) {
      return c >= 'A' && c <= 'Z';
    });
    run = capitals && !first ? run + 1 : 0;
    if (run >= 3) return true;
    first = false;
    start = end + 1;
  }
  return false;
}

// Independent signs of unsolicited mail; spam needs several, one of them in the words.
int spamSignals(const EmailText& email, const MailFacts& facts, std::vector<std::string>& reasons) {
  int signals = 0;
  auto add = [&](std::string reason) {
    ++signals;
    reasons.push_back(std::move(reason));
  };
  const auto words = countTerms(facts.lower_own, kSpamTerms);
  if (words == 0) return 0;
  add("spam-words:" + std::to_string(words));
  if (words >= 3) add("many-spam-words");
  if (countTerms(facts.lower_own, kGenericGreetings) > 0) add("generic-greeting");
  if (countTerms(facts.lower_own, kPushyCalls) > 0) add("pushy-call");
  if (isFreeMailDomain(facts.sender_domain) && countTerms(facts.lower_own, kCommercialTerms) > 0)
    add("commercial-from-free-mail");
  const auto& subject = email.subject;
  const auto letters = std::count_if(subject.begin(), subject.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  const auto capitals = std::count_if(subject.begin(), subject.end(),
                                      [](unsigned char c) { return c >= 'A' && c <= 'Z'; });
  if (std::count(subject.begin(), subject.end(), '!') >= 2 ||
      (letters >= 8 && capitals * 10 >= letters * 6) || hasShoutedPhrase(subject)) {
    add("shouting-subject");
  }
  if (!facts.user_in_to && !facts.user_in_cc && !email.user_email.empty() && !facts.list_headers)
    add("hidden-recipients");
  const auto replyTo = headerValue(email, "Reply-To");
  if (!replyTo.empty() && registrableDomain(domainOfAddress(replyTo)) != facts.sender_domain)
    add("reply-to-elsewhere");
  for (const auto ending : kThrowawayEndings) {
    if (facts.sender_domain.size() > ending.size() &&
        facts.sender_domain.compare(facts.sender_domain.size() - ending.size(), ending.size(),
                                    ending) == 0) {
      add("throwaway-domain");
      break;
    }
  }
  const bool shortened = std::any_of(facts.urls.begin(), facts.urls.end(), [](const auto& url) {
    const auto host = hostOfUrl(url);
    return std::find(kShortenerHosts.begin(), kShortenerHosts.end(), host) != kShortenerHosts.end();
  });
  if (shortened) add("shortened-link");
  return signals;
}

bool isSpam(const EmailText& email, const MailFacts& facts, std::vector<std::string>& reasons) {
  std::vector<std::string> found;
  const auto signals = spamSignals(email, facts, found);
  // Someone writing to the user in person may well mention bitcoin or a prize; only a pile of
  // signs outweighs that.
  const bool overwhelming =
      signals >= 4 && std::find(found.begin(), found.end(), "many-spam-words") != found.end();
  if (signals >= 3 && (!facts.direct_from_person || overwhelming)) {
    reasons.insert(reasons.end(), found.begin(), found.end());
    return true;
  }
  return false;
}

// A reply inherits its subject ("SV: Faktura 2025-118"), so for replies only the words the
// sender wrote this time decide what the message is about.
std::string freshWords(const EmailText& email, const MailFacts& facts) {
  return hasReplyPrefix(email.subject) ? toLower(facts.own_text) : facts.lower_own;
}

bool hasInvoice(const EmailText& email, const MailFacts& facts) {
  const auto words = freshWords(email, facts);
  if (countTerms(words, kInvoiceTerms) == 0) return false;
  const bool invoiceFile = std::any_of(
      email.attachment_names.begin(), email.attachment_names.end(), [](const std::string& name) {
        const auto lower = toLower(name);
        return countTerms(lower, {"faktura", "invoice", "kreditnota"}) > 0 ||
               lower.find("inv-") != std::string::npos;
      });
  return invoiceFile || !findAmount(facts.own_text).empty() || !findInvoiceNumber(words).empty() ||
         !findDueDate(facts.own_text).empty();
}

bool hasMeeting(const EmailText& email, const MailFacts& facts) {
  if (countTerms(facts.lower_own, kMeetingTerms) == 0) return false;
  const bool invite = std::any_of(
      email.attachment_names.begin(), email.attachment_names.end(),
      [](const std::string& name) { return toLower(name).find(".ics") != std::string::npos; });
  return invite || !findMeetingTime(facts.own_text).empty() ||
         countTerms(facts.lower_own, kAvailabilityTerms) > 0;
}

std::string levelOf(int score) {
  if (score >= 70) return "high";
  if (score >= 40) return "medium";
  return "low";
}

}  // namespace

Classification classifyEmail(const EmailText& email) {
  const auto facts = readMail(email);
  Classification result;
  // A two-word answer ("Approved – Anna") is in the language of the conversation it quotes.
  const auto ownWords = email.subject + "\n" + facts.own_text;
  result.language = detectLanguage(
      hasLanguageEvidence(ownWords) ? ownWords : email.subject + "\n" + facts.plain_text);
  auto finish = [&](std::string category, int score) {
    result.category = std::move(category);
    result.priority_score = std::clamp(score, 0, 100);
    result.priority_level = levelOf(result.priority_score);
    result.summary = summarise(email, facts, result.category, result.language);
    for (const auto language : uiLanguages) {
      result.summaries.emplace(language, summarise(email, facts, result.category, language));
    }
    return result;
  };
  auto label = [&](const char* name) { result.labels.emplace_back(name); };
  const bool invoice = hasInvoice(email, facts);
  const bool meeting = hasMeeting(email, facts);

  if (facts.outgoing) {
    if (invoice) label(kLabelInvoice);
    if (meeting) label(kLabelMeeting);
    result.reasons.push_back("sent-by-user");
    return finish("sent", 10);
  }

  auto phishing = analysePhishing(email, facts);
  if (phishing.phishing) {
    label(kLabelPhishing);
    result.reasons = std::move(phishing.reasons);
    return finish("phishing", 5);
  }
  if (isSpam(email, facts, result.reasons)) {
    label(kLabelSpam);
    return finish("spam", 3);
  }

  // Newsletters and campaigns are hidden only on proof that they went to a list: list or
  // bulk-service headers, or an unsubscribe line from a mass-mail address. Words alone never
  // hide a message; a customer cancelling a workshop or reporting a broken unsubscribe link
  // uses the same words.
  const auto newsletterScore = countTerms(facts.lower_own, kNewsletterTerms);
  const auto marketingScore = countTerms(facts.lower_own, kMarketingTerms);
  const bool bulk = facts.list_headers || facts.bulk_sender;
  if (bulk && !(facts.automated_sender && newsletterScore + marketingScore == 0)) {
    result.reasons.push_back(facts.list_headers ? "list-headers" : "bulk-sender");
    if (marketingScore > newsletterScore) {
      label(kLabelMarketing);
      result.reasons.push_back("offer-words:" + std::to_string(marketingScore));
      return finish("marketing", 12);
    }
    label(kLabelNewsletter);
    result.reasons.push_back("newsletter-words:" + std::to_string(newsletterScore));
    return finish("newsletter", 18);
  }
  if (facts.automated_sender && !invoice) {
    label(kLabelNotification);
    result.reasons.push_back("automated-sender");
    if (countTerms(facts.lower_own, kAlertTerms) > 0 &&
        countTerms(facts.lower_subject, kRecoveryTerms) == 0) {
      result.reasons.push_back("alert");
      return finish("notification", 75);
    }
    if (countTerms(facts.lower_own, kExpiryTerms) > 0) {
      result.reasons.push_back("expiry");
      return finish("notification", 50);
    }
    return finish("notification", 25);
  }

  // Mail written by a person (or an invoice run).
  const bool question = !firstQuestion(facts.own_text).empty();
  const bool request = countTerms(facts.lower_own, kRequestTerms) > 0;
  const bool forInformation = countTerms(facts.lower_own, kForInformationTerms) > 0;
  const bool thanks = countTerms(facts.lower_own, kThanksTerms) > 0;
  const bool ccOnly = facts.user_in_cc && !facts.user_in_to;
  const bool invoiceFromSender =
      invoice && !((question || request) && countTerms(facts.lower_own, kInvoiceQuestionTerms) > 0);
  const bool customer = !facts.internal_sender && !facts.automated_sender && !invoiceFromSender &&
                        countTerms(facts.lower_own, kCustomerTerms) > 0;
  result.needs_response = !facts.automated_sender && !ccOnly && (question || request || meeting) &&
                          !(forInformation && !question);

  int score = 40;
  if (result.needs_response) {
    label(kLabelToRespond);
    score += 15;
    result.reasons.push_back(question ? "question" : (request ? "request" : "meeting-request"));
  }
  if (invoice) {
    label(kLabelInvoice);
    score += 8;
    result.reasons.push_back("invoice");
    if (countTerms(facts.lower_own, kOverdueTerms) > 0) {
      score += 12;
      result.reasons.push_back("overdue");
    }
  }
  if (meeting) {
    label(kLabelMeeting);
    score += 8;
    result.reasons.push_back("meeting");
  }
  if (facts.internal_sender) {
    label(kLabelInternal);
    result.reasons.push_back("colleague");
  } else if (customer) {
    label(kLabelCustomer);
    score += 5;
    result.reasons.push_back("customer");
  }
  const auto fresh = freshWords(email, facts);
  const auto urgency = countTerms(fresh, kUrgencyTerms);
  if (urgency > 0 && (result.needs_response || !thanks)) {
    score += urgency >= 2 ? 20 : 12;
    result.reasons.push_back("urgency:" + std::string(firstTerm(fresh, kUrgencyTerms)) +
                             (urgency >= 2 ? "+" + std::to_string(urgency - 1) : ""));
  }
  if (ccOnly) {
    score -= 15;
    result.reasons.push_back("cc-only");
  }
  if (!invoice && !result.needs_response && (thanks || forInformation)) {
    score -= 10;
    result.reasons.push_back(thanks ? "thanks" : "for-information");
  }

  // A customer asking about the user's own invoice is a customer matter, not a bill to pay.
  std::string category = "other";
  if (invoiceFromSender) {
    category = "invoice";
  } else if (meeting) {
    category = "meeting";
  } else if (customer) {
    category = "customer";
  } else if (facts.internal_sender) {
    category = "internal";
  } else if (invoice) {
    category = "invoice";
  }
  return finish(category, score);
}

}  // namespace norva::assistant
