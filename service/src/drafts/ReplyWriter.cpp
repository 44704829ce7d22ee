/*
 * Writes a complete reply from rules and phrase tables, without a language model. composeReply
 * strips quoted text, settles the language and lets intentOf choose a single intent. That intent
 * decides the body, and the style decides greeting, closing, length and tone. Sentences are
 * collected in a Writer as paragraphs and joined only at the end, so that banned ones can be
 * dropped first. The current time comes in with the request.
 */
#include "drafts/ReplyWriter.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "assistant/language.h"
#include "assistant/mail_facts.h"
#include "assistant/reply_parts.h"
#include "assistant/text_tools.h"
#include "drafts/WriterPhrases.h"

namespace norva::drafts {

namespace {

using assistant::containsTerm;
using assistant::toLower;
using assistant::trim;
using Slots = std::vector<std::pair<std::string, std::string>>;

// The order here has no meaning; which intent wins is decided by the order of the tests in
// intentOf.
enum class Intent { notes, faq, knowledge, website, meeting, quote, complaint, invoice, thanks, question, request, information };

// The text has to be lowercase already, as the terms are.
bool mentionsAny(std::string_view lower, std::initializer_list<std::string_view> terms) {
  return std::any_of(terms.begin(), terms.end(), [&](std::string_view term) { return containsTerm(lower, term); });
}

// The first test that fits wins, so the order is the rule: the action the user chose, then
// invoice, complaint, quote, meeting, request, question and thanks. A mail asking "Where is my
// refund?" is thus a complaint and not a question.
Intent intentOf(const ReplyRequest& request, const std::string& ownText) {
  const auto& action = request.action;
  const auto& context = request.context;
  if (action == "reply_from_notes") return Intent::notes;
  // A source action counts only when its text is there. Without it the mail itself decides below,
  // so the reply does not announce an answer it lacks.
  if ((action == "faq_response" || action == "faq") && !context.faqAnswer.empty()) return Intent::faq;
  if ((action == "knowledge_response" || action == "knowledge" || action == "document_search") &&
      !context.knowledgeContext.empty()) {
    return Intent::knowledge;
  }
  if ((action == "website_response" || action == "website" || action == "website_info") &&
      !context.websiteContext.empty()) {
    return Intent::website;
  }
  if (action == "schedule" || action == "schedule_meeting_response" || action == "booking" ||
      action == "check_availability") {
    return Intent::meeting;
  }
  if (action == "quote_response") return Intent::quote;
  if (action == "complaint_response") return Intent::complaint;
  if (action == "invoice_response") return Intent::invoice;
  if (action == "acknowledge") return Intent::information;
  // Terms are looked for in subject and text, but a question mark counts only in the text.
  const auto lower = toLower(request.mail.subject + "\n" + ownText);
  const bool question = ownText.find('?') != std::string::npos;
  if (request.mail.category == "invoice" || mentionsAny(lower, {"faktura", "invoice", "rechnung", "fakturan"})) {
    return Intent::invoice;
  }
  if (mentionsAny(lower, {"klage", "utilfreds", "skuffet", "virker ikke", "fungerer ikke", "complaint", "disappointed",
                          "unacceptable", "not working", "broken", "refund", "reklamation", "beschwerde", "missnöjd",
                          "fungerar inte", "funktioniert nicht", "enttäuscht"})) {
    return Intent::complaint;
  }
  if (mentionsAny(lower, {"tilbud på", "pristilbud", "prisoverslag", "hvad koster", "pris på", "quote", "quotation",
                          "pricing", "estimate", "offert", "angebot", "kostenvoranschlag", "hva koster", "vad kostar"})) {
    return Intent::quote;
  }
  // A meeting when the question asks for one, or when a meeting is proposed with a time; a
  // question that merely mentions a meeting ("we need it for a meeting") is a question.
  const std::initializer_list<std::string_view> meetingTerms{"møde", "mødes", "meeting", "meet", "call", "opkald", "møte", "möte", "termin",
                             "treffen", "teams"};
  const auto asked = toLower(assistant::firstQuestion(ownText));
  // With a question, only its own words count. Without one, a meeting term is not enough:
  // findMeetingTime must also find a time in the text.
  if (question ? mentionsAny(asked, meetingTerms)
               : mentionsAny(lower, meetingTerms) && !assistant::findMeetingTime(ownText).empty()) {
    return Intent::meeting;
  }
  // "Kan I opdatere …?", "Could you send …?": a request put as a question.
  if (question && mentionsAny(asked, {"kan du", "kan i ", "kan ni", "vil du", "vil i ", "kunne du", "kunne i ",
                                      "could you", "can you", "would you", "könnten sie", "können sie",
                                      "kannst du"}) &&
      mentionsAny(asked, {"send", "skick", "schick", "lever", "deliver", "liefer", "opdater", "oppdater", "uppdater",
                          "update", "aktualisier", "ret ", "rette", "fix", "ring", "call", "book", "bestil", "order",
                          "bestell", "lave", "make", "gør", "ændre", "change", "ändr"})) {
    // Takes both a polite opening and a verb for something to do. "Can you send the list?" is a
    // request, "Can you swim there?" has no such verb and stays a question.
    return Intent::request;
  }
  // Tested before thanks, so "Thanks, when do you open?" gets an answer to the question.
  if (question) return Intent::question;
  if (mentionsAny(lower, {"tak for", "mange tak", "thank you", "thanks", "takk for", "tack för", "danke", "vielen dank"})) {
    return Intent::thanks;
  }
  // Reached only by text without a question mark and without thanks, such as "Please send the
  // list."
  if (mentionsAny(lower, {"kan du", "vil du", "could you", "would you", "please", "kunne du", "kan ni", "kan du", "bitte",
                          "könnten sie"})) {
    return Intent::request;
  }
  return Intent::information;
}

// Mail from a team or a machine ("Stockframe Billing", "faktura@…") is greeted without a name.
bool isTeamSender(const std::string& displayName, const std::string& address) {
  // Name and address have lists of their own: words such as "mail", "post" and "hello" count only
  // in the part before the @.
  const auto lowerName = toLower(displayName);
  const auto local = toLower(address.substr(0, address.find('@')));
  return mentionsAny(lowerName, {"billing", "team", "support", "service", "kundeservice", "bogholderi", "faktura",
                                 "invoice", "no-reply", "noreply", "info", "kontakt", "sales", "salg", "newsletter",
                                 "nyhedsbrev", "rechnung", "buchhaltung", "ekonomi", "regnskap"}) ||
         mentionsAny(local, {"info", "billing", "faktura", "invoice", "noreply", "no-reply", "support", "kontakt",
                             "hello", "hej", "mail", "post", "team", "sales", "salg", "bogholderi", "regnskab",
                             "service", "rechnung"});
}

// A first name for the greeting: the display name's first word, else a "first.last" address.
std::string firstNameOf(const std::string& displayName, const std::string& address) {
  // An empty result is a valid answer here; fill then leaves the name out of the greeting.
  if (isTeamSender(displayName, address)) return "";
  auto name = trim(displayName);
  // A sender can come as "Anna Berg" in quotes followed by an address in angle brackets. The
  // address is cut off first, then the quotes, and the first word gives "Anna".
  if (const auto angle = name.find('<'); angle != std::string::npos) name = trim(name.substr(0, angle));
  if (!name.empty() && name.front() == '"') name = trim(name.substr(1, name.find('"', 1) - 1));
  // A display name containing @ is an address and not a name, so the address rule below takes
  // over.
  if (!name.empty() && name.find('@') == std::string::npos) return name.substr(0, name.find(' '));
  const auto local = address.substr(0, address.find('@'));
  // At least two letters must stand before the dot: anna.berg gives "Anna", while a.berg gives
  // nothing, as an initial is no name to greet with.
  if (const auto dot = local.find('.'); dot != std::string::npos && dot > 1) {
    auto first = local.substr(0, dot);
    // Capitals, digits and hyphens rule the name out. This also makes the step to a capital valid,
    // since 32 is the distance between small and capital ASCII letters.
    if (std::all_of(first.begin(), first.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      first.front() = static_cast<char>(first.front() - 32);
      return first;
    }
  }
  return "";
}

// Takes what stands between the angle brackets, else the whole text if it has an @. A bare name
// gives an empty address, so firstNameOf has the name alone to go by.
std::string addressOf(const std::string& sender) {
  const auto open = sender.find('<');
  const auto close = sender.find('>', open);
  if (open != std::string::npos && close != std::string::npos) return sender.substr(open + 1, close - open - 1);
  return sender.find('@') != std::string::npos ? trim(sender) : "";
}

// "tirsdag kl. 10.00 eller onsdag kl. 14.00": the next two working days.
std::string proposedTimes(std::size_t language, TimePoint now) {
  const auto days = std::chrono::duration_cast<std::chrono::hours>(now.time_since_epoch()).count() / 24;
  std::vector<int> workdays;
  // Starts with tomorrow, so today is not offered. From a Friday it passes over Saturday (5) and
  // Sunday (6) and stops with Monday (0) and Tuesday (1).
  for (long long day = days + 1; workdays.size() < 2; ++day) {
    const int weekday = static_cast<int>((day + 3) % 7);  // 1970-01-01 was a Thursday
    if (weekday < 5) workdays.push_back(weekday);
  }
  const auto at = [&](int weekday, int hour) {
    const std::string day(weekdayName(language, weekday));
    const auto clock = std::to_string(hour);
    // 1 is English and 4 is German in languageIndex; the three Nordic languages share the form
    // "kl. 10.00".
    switch (language) {
      case 1: return day + " at " + clock + ":00";
      case 4: return day + " um " + clock + ":00 Uhr";
      default: return day + " kl. " + clock + ".00";
    }
  };
  constexpr std::array<std::string_view, 5> orWord{" eller ", " or ", " eller ", " eller ", " oder "};
  // The first day is offered at 10 and the second at 14, so the sender can choose between a
  // morning and an afternoon.
  return at(workdays[0], 10) + std::string(orWord[language]) + at(workdays[1], 14);
}

// Notes as sentences: each line (or ";"-separated piece) and each sentence in it capitalised
// and ended with a full stop.
std::vector<std::string> noteSentences(const std::string& notes) {
  // "- call back;price is 500" becomes "Call back." and "Price is 500."
  std::vector<std::string> sentences;
  std::size_t start = 0;
  // The bound includes notes.size(), where the last piece may be empty; that piece gives no
  // sentence, and start then moves past the end and stops the loop.
  while (start <= notes.size()) {
    const auto end = std::min(notes.find_first_of("\n;", start), notes.size());
    const auto line = trim(std::string_view(notes).substr(start, end - start));
    start = end + 1;
    for (auto sentence : assistant::splitSentences(line)) {
      sentence = trim(sentence);
      while (!sentence.empty() && (sentence.front() == '-' || sentence.front() == '*')) sentence = trim(sentence.substr(1));
      if (sentence.empty()) continue;
      // Only a to z are raised. A letter such as "ø" takes several bytes in UTF-8 and is left as
      // it is.
      if (sentence.front() >= 'a' && sentence.front() <= 'z') sentence.front() = static_cast<char>(sentence.front() - 32);
      if (const char last = sentence.back(); last != '.' && last != '!' && last != '?') sentence += '.';
      sentences.push_back(std::move(sentence));
    }
  }
  return sentences;
}

// A subject used inside a sentence: no closing punctuation, and a capital that only started the
// subject ("Ny hemsida") becomes small; acronyms ("CRM-system") stay.
std::string inSentence(std::string subject) {
  while (!subject.empty() && (subject.back() == '?' || subject.back() == '.' || subject.back() == '!')) subject.pop_back();
  // The second letter decides: a small one means an ordinary word, a capital one an acronym. The
  // size test keeps subject[1] within the text.
  if (subject.size() > 1 && subject[0] >= 'A' && subject[0] <= 'Z' && subject[1] >= 'a' && subject[1] <= 'z') {
    subject[0] = static_cast<char>(subject[0] + 32);
  }
  return subject;
}

// Finds the subject of the first e-mail in the picked context: "Emne: Tilbud | ..." gives
// "Tilbud". The subject ends at "|" or a line break, or runs to the end of the text; without the
// marker the result is empty.
std::string contextSubject(const std::string& selected) {
  const auto marker = selected.find("Emne: ");
  if (marker == std::string::npos) return "";
  const auto start = marker + 6;
  const auto end = selected.find_first_of("|\n", start);
  return trim(std::string_view(selected).substr(start, end == std::string::npos ? std::string::npos : end - start));
}

// Collects the reply while it is built. It holds the request by reference, so it must not outlive
// composeReply's argument. language is the index into the phrase tables and not the code such as
// "en".
struct Writer {
  const ReplyRequest& request;
  std::size_t language;
  std::size_t variant;
  std::vector<std::vector<std::string>> paragraphs;

  std::string say(std::string_view key, const Slots& slots = {}) const {
    return render(phrase(key), language, variant, slots);
  }
  // Refusing empty paragraphs is a rule others lean on: composeReply calls back() on a stored
  // paragraph to add the emoji.
  void add(std::vector<std::string> paragraph) {
    if (!paragraph.empty()) paragraphs.push_back(std::move(paragraph));
  }
};

// Compares without regard to case and inside words too, so a ban on "hope" also catches
// "hopefully". A blank phrase is skipped, because an empty text is found in every sentence and
// would empty the reply.
bool bannedIn(const std::string& sentence, const styles::WritingStyle& style) {
  const auto lower = toLower(sentence);
  return std::any_of(style.bannedPhrases.begin(), style.bannedPhrases.end(), [&](const std::string& phrase) {
    const auto lowerPhrase = toLower(trim(phrase));
    return !lowerPhrase.empty() && lower.find(lowerPhrase) != std::string::npos;
  });
}

std::string fill(std::string formula, const std::string& name) {
  const auto at = formula.find("{name}");
  if (at == std::string::npos) return formula;
  if (!name.empty()) return formula.replace(at, 6, name);
  // No name known: "Hej {name}," becomes "Hej,".
  const auto start = at > 0 && formula[at - 1] == ' ' ? at - 1 : at;
  // In "Hej {name}," the placeholder starts at 4 with a space before it, so 7 characters go from
  // position 3 and "Hej," is left. Without removing the space the comma would stand apart.
  return formula.erase(start, at + 6 - start);
}

// The style's opening or closing in another language: the same formula there when it is one the
// writer knows ("Med venlig hilsen" → "Kind regards"), else the usual one for the style's formality.
std::string formulaIn(const std::string& formula, std::size_t language, std::string_view fallbackKey) {
  // recognise is given a finished line, so a sample word takes the placeholder's place.
  auto probe = formula;
  if (const auto at = probe.find("{name}"); at != std::string::npos) probe.replace(at, 6, "Navn");
  const auto match = recognise(probe);
  // "greet_formal" gives the family "greet_". It keeps an opening from being taken for a closing
  // phrase, or the other way round.
  const auto family = fallbackKey.substr(0, fallbackKey.find('_') + 1);
  if (!formula.empty() && match.phrase && match.phrase->key.rfind(family, 0) == 0) {
    // The placeholder is rendered as itself, so that fill can still put in the name or remove it.
    return render(*match.phrase, language, match.variant, {{"name", "{name}"}});
  }
  return std::string(phrase(fallbackKey).text[language][0]);
}

}  // namespace

// A language outside replyLanguages is not an error; it means that the text decides.
std::string replyLanguageFor(const std::string& asked, const std::string& messageText) {
  if (std::find(replyLanguages.begin(), replyLanguages.end(), asked) != replyLanguages.end()) return asked;
  return assistant::detectLanguage(messageText);
}

// Works both ways: with contract false, "don't" is written out as "do not". Forms missing from the
// list, such as "Cannot", stay as they are.
std::string applyContractions(std::string text, bool contract) {
  static const std::array<std::pair<std::string_view, std::string_view>, 12> pairs{{
      {"I am", "I'm"}, {"I will", "I'll"}, {"I have", "I've"}, {"We will", "We'll"}, {"we will", "we'll"},
      {"do not", "don't"}, {"Do not", "Don't"}, {"It is", "It's"}, {"it is", "it's"}, {"you are", "you're"},
      {"cannot", "can't"}, {"You will", "You'll"},
  }};
  for (const auto& [full, contracted] : pairs) {
    const auto from = contract ? full : contracted;
    const auto to = contract ? contracted : full;
    // The search goes on behind the current place, so a replacement is not read again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      const bool startOk = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
      const auto after = at + from.size();
      // Whole words only: "it is" inside "it isn't" is followed by a letter and stays.
      const bool endOk = after >= text.size() || !std::isalpha(static_cast<unsigned char>(text[after]));
      if (startOk && endOk) text.replace(at, from.size(), to);
    }
  }
  return text;
}

ComposedReply composeReply(const ReplyRequest& request) {
  const auto& context = request.context;
  const auto& style = request.style;
  // A message picked from the conversation replaces the mail's body for intent, language and
  // facts; subject and category still come from the mail.
  const auto& sourceText = context.replyToMessage.empty() ? request.mail.body : context.replyToMessage;
  const auto own = trim(assistant::stripQuotedText(sourceText));
  ComposedReply reply;
  // A mail with nothing but quoted text leaves own empty, and the subject then has to show the
  // language.
  reply.language = replyLanguageFor(context.replyLanguage, own.empty() ? request.mail.subject : own);
  Writer writer{request, languageIndex(reply.language), 0, {}};
  const auto intent = intentOf(request, own);

  const bool formal = style.formality >= 7;
  // The style's own opening and closing are used as written only when they fit the reply's
  // language. A style that names no language is taken to fit.
  const bool ownFormulas = style.language.empty() || style.language == reply.language;
  const auto name = context.replyToSender.empty()
                        ? firstNameOf(request.mail.fromName, request.mail.fromEmail)
                        : firstNameOf(context.replyToSender, addressOf(context.replyToSender));
  const auto opening = ownFormulas && !style.opening.empty()
                           ? style.opening
                           : formulaIn(style.opening, writer.language, formal ? "greet_formal" : "greet_informal");
  // This paragraph is never an empty list, so writer.paragraphs.back() is valid further down.
  writer.add({fill(opening, name)});

  std::vector<std::string> body;
  // Terse replies go without the general thanks and the closing offer of help.
  const bool terse = style.directness >= 8 || style.sentenceLength == "short";
  // One thanks is enough: some replies thank in their own words.
  if (style.warmth > 3 && !terse && intent != Intent::thanks && intent != Intent::notes && intent != Intent::quote &&
      intent != Intent::information) {
    body.push_back(writer.say("thanks_mail"));
  }
  if (const auto subject = contextSubject(context.selectedEmailsContext); !subject.empty()) {
    body.push_back(writer.say("context_seen", {{"subject", inSentence(subject)}}));
  }
  // A question given with the FAQ wins over the one found in the mail, so that question and answer
  // belong together.
  const auto question = context.faqQuestion.empty() ? assistant::firstQuestion(own) : context.faqQuestion;
  // Kept apart from the body so that the source text gets a paragraph of its own.
  std::vector<std::string> passage;
  switch (intent) {
    case Intent::notes:
      for (auto& sentence : noteSentences(context.notes)) body.push_back(std::move(sentence));
      break;
    case Intent::faq:
      if (!question.empty()) body.push_back(writer.say("question_seen", {{"question", question}}));
      passage.push_back(trim(context.faqAnswer));
      // The tools record what the reply really drew on; the prepared drafts store them as flags.
      reply.tools.faq = true;
      break;
    case Intent::knowledge:
      if (!question.empty()) body.push_back(writer.say("question_seen", {{"question", question}}));
      passage = {writer.say("knowledge_intro", {{"title", context.knowledgeTitle.empty() ? request.mail.subject
                                                                                           : context.knowledgeTitle}}),
                 trim(context.knowledgeContext)};
      reply.tools.knowledge = true;
      break;
    case Intent::website: {
      if (!question.empty()) body.push_back(writer.say("question_seen", {{"question", question}}));
      const auto source = context.websitePageUrl.empty() ? context.websitePageTitle : context.websitePageUrl;
      passage = {writer.say("website_intro", {{"url", source}}), trim(context.websiteContext)};
      reply.tools.website = true;
      break;
    }
    case Intent::meeting: {
      // A time named by the sender is accepted as it stands; only without one are two times
      // proposed.
      const auto time = assistant::findMeetingTime(own);
      if (!time.empty()) {
        body.push_back(writer.say("meeting_accept", {{"time", time}}));
        body.push_back(writer.say("meeting_confirm"));
      } else {
        body.push_back(writer.say(context.includeCalendarContext ? "meeting_calendar" : "meeting_propose",
                                  {{"times", proposedTimes(writer.language, request.now)}}));
      }
      reply.tools.calendar = context.includeCalendarContext;
      break;
    }
    case Intent::quote:
      body.push_back(writer.say("quote_thanks", {{"subject", inSentence(assistant::stripSubjectPrefixes(request.mail.subject))}}));
      body.push_back(writer.say("quote_send"));
      break;
    case Intent::complaint:
      body.push_back(writer.say("complaint_sorry"));
      body.push_back(writer.say("complaint_fix"));
      break;
    case Intent::invoice: {
      const auto number = assistant::findInvoiceNumber(own);
      const auto amount = assistant::findAmount(own);
      const auto due = assistant::findDueDate(own);
      body.push_back(number.empty() ? writer.say("invoice_received")
                                    : writer.say("invoice_received_number", {{"invoice", number}}));
      // The phrase names amount and date together, so if either is missing the general one is
      // used. A missing invoice number is handled separately above.
      body.push_back(amount.empty() || due.empty() ? writer.say("invoice_pay")
                                                   : writer.say("invoice_pay_due", {{"amount", amount}, {"due", due}}));
      break;
    }
    case Intent::thanks:
      body.push_back(writer.say("thanks_reply"));
      break;
    case Intent::question:
      body.push_back(writer.say("question_seen", {{"question", question}}));
      body.push_back(writer.say("answer_follows"));
      break;
    case Intent::request:
      if (!question.empty()) body.push_back(writer.say("question_seen", {{"question", question}}));
      body.push_back(writer.say("request_ack"));
      break;
    case Intent::information:
      body.push_back(writer.say("info_ack"));
      break;
  }
  // Notes are added to the other kinds of reply as well. For Intent::notes they are already the
  // body and would appear twice.
  if (intent != Intent::notes && !context.notes.empty()) {
    for (auto& sentence : noteSentences(context.notes)) body.push_back(std::move(sentence));
  }
  // Copying an empty body is fine: a cool style with an FAQ answer but no question goes from the
  // greeting straight to the passage.
  writer.add(body);
  writer.add(passage);

  std::vector<std::string> closingLines;
  if (!terse) closingLines.push_back(writer.say("closing_help"));
  if (style.warmth >= 7) closingLines.push_back(writer.say("warm_wish"));
  if (style.emojiUsage == "sometimes" || style.emojiUsage == "often") {
    // The emoji joins the last closing line. A terse style with warmth below 7 has none, so it
    // goes to the last sentence before.
    auto& target = closingLines.empty() ? writer.paragraphs.back() : closingLines;
    target.back() += " 🙂";
  }
  writer.add(closingLines);

  // Drop what the user never says, then join each paragraph's sentences.
  std::vector<std::string> paragraphs;
  for (auto& paragraph : writer.paragraphs) {
    std::string text;
    for (auto& sentence : paragraph) {
      // Each entry stands or falls as a whole, and a paragraph that loses all of them disappears.
      // Closing and signature are added after this step and are not filtered.
      if (bannedIn(sentence, style)) continue;
      text += (text.empty() ? "" : " ") + sentence;
    }
    if (!text.empty()) paragraphs.push_back(std::move(text));
  }
  const auto closing = ownFormulas && !style.closing.empty()
                           ? style.closing
                           : formulaIn(style.closing, writer.language, formal ? "close_formal" : "close_informal");
  // The style's signature wins over the user's name. With neither, the reply ends with the closing
  // line alone.
  auto signature = trim(style.signature);
  if (signature.empty()) signature = trim(context.userName);
  paragraphs.push_back(signature.empty() ? closing : closing + "\n" + signature);

  for (const auto& paragraph : paragraphs) reply.text += (reply.text.empty() ? "" : "\n\n") + paragraph;
  // The contraction list is English, so other languages are left alone. It covers the whole text,
  // notes and source passages included.
  if (reply.language == "en") reply.text = applyContractions(reply.text, style.contractions);
  return reply;
}

}  // namespace norva::drafts
