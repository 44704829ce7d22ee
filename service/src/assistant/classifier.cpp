#include "assistant/classifier.h"

#include <algorithm>

#include "assistant/language.h"
#include "assistant/mail_facts.h"
#include "assistant/phishing.h"
#include "assistant/summary.h"

namespace norva::assistant {
namespace {

const std::vector<std::string_view> kSpamTerms{"you have won",
                                               "you've won",
                                               "du har vundet",
                                               "winner",
                                               "lottery",
                                               "lotteri",
                                               "claim your prize",
                                               "krav din præmie",
                                               "inheritance",
                                               "beneficiary",
                                               "next of kin",
                                               "million dollars",
                                               "bitcoin",
                                               "crypto",
                                               "krypto",
                                               "guaranteed return",
                                               "garanteret afkast",
                                               "double your",
                                               "fordobl",
                                               "investment opportunity",
                                               "investeringsmulighed",
                                               "first page of google",
                                               "første side på google",
                                               "top ranking",
                                               "seo services",
                                               "backlinks",
                                               "b2b leads",
                                               "email list",
                                               "leads database",
                                               "casino",
                                               "replica",
                                               "viagra",
                                               "100% free",
                                               "100% gratis",
                                               "risk free",
                                               "risikofri",
                                               "act now",
                                               "dear friend",
                                               "kære ven",
                                               "dear website owner",
                                               "dear business owner",
                                               "-80%",
                                               "-90%"};
const std::vector<std::string_view> kCommercialTerms{
    "offer", "tilbud", "price", "pris", "services", "ranking", "seo", "$", "usd", "guarantee"};

const std::vector<std::string_view> kNewsletterTerms{
    "nyhedsbrev", "newsletter", "digest", "ugens", "månedens", "this week", "denne uge",
    "in this issue", "i dette nummer", "udgave", "issue", "read more", "læs mere", "weekly",
    "ugentlig", "artikel", "article", "nyheder", "news", "tips"};
const std::vector<std::string_view> kMarketingTerms{
    "% rabat", "% off", "rabat", "discount", "tilbud", "offer", "sale", "udsalg", "spar ", "save ",
    "kun i dag", "only today", "limited time", "begrænset", "gratis fragt", "free shipping",
    "køb nu", "buy now", "shop now", "rabatkode", "discount code", "kampagne", "early bird",
    "early-bird", "tickets", "billetter", "book din plads", "reserve your seat", "tilmeld dig",
    "sign up", "webinar", "free trial", "gratis prøve", "opgrader", "upgrade", "black friday",
    "bestil nu", "order now"};

const std::vector<std::string_view> kAlertTerms{"down",
                                                "nede",
                                                "not responding",
                                                "svarer ikke",
                                                "failed",
                                                "fejlede",
                                                "mislykkedes",
                                                "critical",
                                                "kritisk",
                                                "error",
                                                "fejl",
                                                "afvist betaling",
                                                "payment declined"};
// An all-clear says so in its subject ("is back up") and still mentions the alert it ends
// ("... minutes of downtime").
const std::vector<std::string_view> kRecoveryTerms{"back up",     "up again",  "oppe igen",
                                                   "resolved",    "recovered", "løst",
                                                   "virker igen", "kører igen"};
const std::vector<std::string_view> kExpiryTerms{"udløber", "expires",   "expiring", "fornyes",
                                                 "renewal", "fornyelse", "opsiges"};

const std::vector<std::string_view> kInvoiceTerms{
    "faktura", "invoice", "kreditnota", "credit note", "betalingspåmindelse", "payment reminder",
    "rykker"};
const std::vector<std::string_view> kOverdueTerms{
    "rykker", "påmindelse", "reminder", "overdue", "forfalden", "forfaldne", "ikke betalt", "unpaid",
    "final notice", "inkasso"};

const std::vector<std::string_view> kMeetingTerms{
    "møde", "mødes", "meeting", "meet ", "call", "opkald", "teams", "zoom", "kalender", "calendar",
    "invitation", "invite", "ses ", "catch up", "workshop", "kick-off", "kickoff", "demo",
    "gennemgang", "walkthrough"};
const std::vector<std::string_view> kAvailabilityTerms{
    "passer det", "passer dig", "passer jer", "hvornår passer", "har du tid", "har i tid",
    "er du ledig", "ledige tider", "when suits", "does that work", "would that work",
    "works for you", "are you available", "are you free", "do you have time", "available"};

const std::vector<std::string_view> kRequestTerms{"giv besked",
                                                  "giv lige besked",
                                                  "vend gerne tilbage",
                                                  "send mig",
                                                  "send os",
                                                  "send venligst",
                                                  "bekræft venligst",
                                                  "lad mig høre",
                                                  "lad os høre",
                                                  "hører gerne fra",
                                                  "ser frem til at høre",
                                                  "ring til mig",
                                                  "ring lige",
                                                  "kig gerne på",
                                                  "tag gerne et kig",
                                                  "skriv gerne",
                                                  "husk at",
                                                  "please let me know",
                                                  "let me know",
                                                  "please send",
                                                  "please confirm",
                                                  "get back to me",
                                                  "look forward to hearing",
                                                  "please advise",
                                                  "please review",
                                                  "have a look",
                                                  "take a look",
                                                  "drop me a line",
                                                  "give me a call"};
const std::vector<std::string_view> kThanksTerms{
    "tak for", "tusind tak", "mange tak", "thanks", "thank you", "perfekt", "det virker",
    "works now", "it works", "fungerer nu", "virker nu", "all good", "det ser godt ud",
    "looks great"};
const std::vector<std::string_view> kForInformationTerms{
    "til orientering", "fyi", "bare til info", "kun til info", "for your information",
    "just so you know", "just a heads-up", "bare så du ved det"};
const std::vector<std::string_view> kUrgencyTerms{"haster",
                                                  "hurtigst muligt",
                                                  "snarest",
                                                  "akut",
                                                  "asap",
                                                  "inden i morgen",
                                                  "senest i dag",
                                                  "i løbet af dagen",
                                                  "nede",
                                                  "virker ikke",
                                                  "kan ikke",
                                                  "fejl",
                                                  "kritisk",
                                                  "sidste frist",
                                                  "deadline",
                                                  "omgående",
                                                  "straks",
                                                  "urgent",
                                                  "as soon as possible",
                                                  "by today",
                                                  "end of day",
                                                  "immediately",
                                                  "is down",
                                                  "not working",
                                                  "broken",
                                                  "can't",
                                                  "cannot",
                                                  "error",
                                                  "critical",
                                                  "overdue"};
const std::vector<std::string_view> kCustomerTerms{"vores hjemmeside",
                                                   "vores webshop",
                                                   "vores side",
                                                   "vores booking",
                                                   "vores ordre",
                                                   "vores projekt",
                                                   "vores aftale",
                                                   "jeres tilbud",
                                                   "tilbud på",
                                                   "pris på",
                                                   "prisoverslag",
                                                   "webshoppen",
                                                   "hjemmesiden",
                                                   "our website",
                                                   "our site",
                                                   "our shop",
                                                   "our online",
                                                   "our booking",
                                                   "our order",
                                                   "our project",
                                                   "your quote",
                                                   "a quote",
                                                   "an estimate",
                                                   "pricing for",
                                                   "the website",
                                                   "the shop",
                                                   "vores kunder",
                                                   "our customers",
                                                   "bookingsiden",
                                                   "the booking page",
                                                   "forsiden",
                                                   "the home page",
                                                   "lancering",
                                                   "the launch",
                                                   "tilbud",
                                                   "ordre",
                                                   "bestilling",
                                                   "order",
                                                   "quote",
                                                   "jeres faktura",
                                                   "your invoice",
                                                   "spørgsmål til faktura",
                                                   "question about invoice",
                                                   "besøgende",
                                                   "visitors",
                                                   "administrationen",
                                                   "the admin",
                                                   "kunderne",
                                                   "customers",
                                                   "booking",
                                                   "åbningstider",
                                                   "opening hours",
                                                   "fragt",
                                                   "shipping",
                                                   "leveringstid",
                                                   "delivery time"};
// Words of a customer asking about the invoice the user sent, not of a supplier sending one.
const std::vector<std::string_view> kInvoiceQuestionTerms{
    "jeres faktura", "your invoice", "spørgsmål til faktura", "question about invoice"};

int spamScore(const EmailText& email, const MailFacts& facts, std::vector<std::string>& reasons) {
  int score = 0;
  const auto hits = countTerms(facts.lower_own, kSpamTerms);
  if (hits > 0) {
    score += std::min(hits, 3) * 2;
    reasons.push_back("spam-words:" + std::to_string(hits));
  }
  if (isFreeMailDomain(facts.sender_domain) && countTerms(facts.lower_own, kCommercialTerms) > 0) {
    ++score;
    reasons.push_back("commercial-from-free-mail");
  }
  const auto subject = email.subject;
  const auto letters = std::count_if(subject.begin(), subject.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  const auto capitals = std::count_if(subject.begin(), subject.end(),
                                      [](unsigned char c) { return c >= 'A' && c <= 'Z'; });
  if (std::count(subject.begin(), subject.end(), '!') >= 2 ||
      (letters >= 8 && capitals * 10 >= letters * 6)) {
    ++score;
    reasons.push_back("shouting-subject");
  }
  if (!facts.user_in_to && !facts.user_in_cc && !email.user_email.empty() &&
      !facts.has_unsubscribe) {
    ++score;
    reasons.push_back("hidden-recipients");
  }
  return score;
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
    result.summary = summarise(email, result.category, result.language);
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
  if (spamScore(email, facts, result.reasons) >= 3) {
    label(kLabelSpam);
    return finish("spam", 3);
  }

  const auto newsletterScore = countTerms(facts.lower_own, kNewsletterTerms);
  const auto marketingScore = countTerms(facts.lower_own, kMarketingTerms);
  if (facts.has_unsubscribe) {
    result.reasons.push_back("unsubscribe");
    if (marketingScore > newsletterScore) {
      label(kLabelMarketing);
      result.reasons.push_back("offer-words:" + std::to_string(marketingScore));
      return finish("marketing", 12);
    }
    label(kLabelNewsletter);
    result.reasons.push_back("newsletter-words:" + std::to_string(newsletterScore));
    return finish("newsletter", 18);
  }
  if (facts.automated_sender && marketingScore >= 3) {
    label(kLabelMarketing);
    result.reasons.push_back("automated-offer");
    return finish("marketing", 12);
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
  const bool invoiceFromSender = invoice && countTerms(facts.lower_own, kInvoiceQuestionTerms) == 0;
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

  std::string category = "other";
  if (invoice) {
    category = "invoice";
  } else if (meeting) {
    category = "meeting";
  } else if (customer) {
    category = "customer";
  } else if (facts.internal_sender) {
    category = "internal";
  }
  return finish(category, score);
}

}  // namespace norva::assistant
