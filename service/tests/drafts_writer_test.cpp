// The built-in writer as a reader checks it: does the reply answer what was asked, in the asked
// language, with the style's own opening, closing and signature; do paragraph edits do what the
// instruction says (or say that they could not).
#include <gtest/gtest.h>

#include <chrono>

#include "assistant/language.h"
#include "drafts/ReplyWriter.h"
#include "drafts/SectionEditor.h"
#include "styles/StyleLearner.h"
#include "styles/WritingStyle.h"

namespace norva::drafts {
namespace {

// Checks the reply writer, the paragraph editor and the style learner by looking for exact
// phrases, lines and language in the text they return. requestFor turns a mail, a style and a
// language into a request with a fixed clock, and composeReply's text is then examined line by
// line or by substring. The mails sit in one shared table that tests also read by position. The
// editor tests pass single paragraphs instead, and the learner tests go from sent mails to a
// profile, in one case on through styleFromProfile into composeReply.
struct Message {
  const char* name;
  IncomingMail mail;
  std::vector<std::string> mustMention;  // facts the reply has to carry
};

// Some tests pick rows by position: 0 is the opening-hours question, 1 the meeting and 5 the
// request for the contract. Add new rows at the end, or those tests read another mail. A row with
// no facts to mention is still checked for language, greeting and closing.
const std::vector<Message> messages{
    {"question",
     {"Åbningstider", "Lene Holm", "lene@bageriet.dk", "Hej Anna,\n\nHar I åbent på lørdag?\n\nVh Lene", "customer"},
     {"Har I åbent på lørdag?"}},
    {"meeting",
     {"Project review", "Tom Reed", "tom@reed-consulting.co.uk",
      "Hi Anna,\n\nCould we meet on Tuesday at 2pm to go through the project plan?\n\nBest, Tom", "meeting"},
     {"Tuesday at 2pm"}},
    {"invoice",
     {"Faktura 2025-118", "Bogholderiet", "faktura@trykkeriet.dk",
      "Hej,\n\nVedhæftet faktura 2025-118 på 12.500,00 kr. Betalingsfrist 15. april 2025.\n\nVenlig hilsen\nTrykkeriet",
      "invoice"},
     {"2025-118", "12.500,00 kr."}},
    {"complaint",
     {"Broken printer", "Sarah Miles", "sarah.miles@example.com",
      "Hello,\n\nI am very disappointed: the printer you delivered is not working at all.\n\nSarah", "customer"},
     {}},
    {"quote",
     {"Ny hemsida", "Erik Lund", "erik@lund.se", "Hej!\n\nKan ni skicka en offert på en ny hemsida till oss?\n\nErik",
      "customer"},
     {"ny hemsida"}},
    {"request",
     {"Avtal", "Lars Berg", "lars@berg.se", "Hej Anna,\n\nKan du skicka avtalet till mig innan fredag? Tack!\n\nLars",
      "customer"},
     {"Kan du skicka avtalet till mig innan fredag?"}},
    {"thanks",
     {"Danke", "Jonas Weber", "jonas@weber.de", "Hallo Anna,\n\nvielen Dank für die schnelle Hilfe gestern.\n\nJonas",
      "customer"},
     {}},
};

// "Hejsa" differs from the "Hej" that the standard Danish style greets with, so a reply that
// ignored the style's own opening would be noticed.
styles::WritingStyle casualDanish() {
  styles::WritingStyle style;
  style.id = "casual";
  style.language = "da";
  style.opening = "Hejsa {name}!";
  style.closing = "Kh";
  style.signature = "Anna\nNordlys Studio";
  style.formality = 3;
  style.warmth = 8;
  style.emojiUsage = "often";
  return style;
}

// Tests that need a variant change their own copy, since each call builds a new style.
styles::WritingStyle formalEnglish() {
  styles::WritingStyle style;
  style.id = "formal";
  style.language = "en";
  style.opening = "Dear {name},";
  style.closing = "Yours sincerely";
  style.signature = "Anna Jensen\nNordlys Studio ApS";
  style.formality = 9;
  style.warmth = 4;
  style.contractions = false;
  return style;
}

styles::WritingStyle standardOf(const std::string& language) {
  return styles::styleFromProfile(styles::standardProfile(language));
}

// Without a newline, find gives npos and substr returns the whole text, so a single-line reply
// counts as its own first line.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
// Searches from the end and skips the two newlines it finds: "Hej\n\nMvh\nAnna" gives "Mvh\nAnna".
// A text without a blank line is returned whole.
std::string lastParagraph(const std::string& text) {
  const auto at = text.rfind("\n\n");
  return at == std::string::npos ? text : text.substr(at + 2);
}

// Only the reply language and the user's name are set in the context. A test that replaces the
// context afterwards loses both and has to set again what it needs.
ReplyRequest requestFor(const IncomingMail& mail, const styles::WritingStyle& style, const std::string& language) {
  ReplyRequest request;
  request.mail = mail;
  request.style = style;
  request.context.replyLanguage = language;
  request.context.userName = "Anna Jensen";
  // A fixed clock keeps suggested days stable. The calendar case expects Tuesday and Wednesday,
  // the two days after this Monday, so changing the date changes that expectation too.
  request.now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + std::chrono::hours(9);  // a Monday
  return request;
}

// Seven mails, two styles and four language choices give 56 replies. The trace names the
// combination, because the same expectations run for all of them.
TEST(ReplyWriter, RepliesAnswerTheMessageInTheAskedLanguageAndStyle) {
  const std::vector<styles::WritingStyle> styles{casualDanish(), formalEnglish()};
  for (const auto& message : messages) {
    for (const auto& style : styles) {
      // The loop variable is a std::string, not a const char*, so that the comparison with "auto"
      // below compares text and not addresses.
      for (const std::string asked : {"auto", "da", "en", "de"}) {
        SCOPED_TRACE(std::string(message.name) + " / " + style.id + " / " + asked);
        const auto reply = composeReply(requestFor(message.mail, style, asked));
        // For "auto" the expected language is whatever the detector says about the incoming body.
        // The same detector judges the finished reply, so a change to it affects both sides of
        // this test.
        const auto expected = asked == "auto" ? assistant::detectLanguage(message.mail.body) : asked;
        EXPECT_EQ(reply.language, expected);
        // Quoted facts stay in the sender's words, so the language is judged without them.
        auto withoutFacts = reply.text;
        for (const auto& fact : message.mustMention) {
          EXPECT_NE(reply.text.find(fact), std::string::npos) << reply.text;
          // Only the first occurrence is removed. A fact that a reply repeated would still count
          // towards its detected language.
          if (const auto at = withoutFacts.find(fact); at != std::string::npos) withoutFacts.erase(at, fact.size());
        }
        EXPECT_EQ(assistant::detectLanguage(withoutFacts), expected) << reply.text;

        // A name without a space is taken whole, because find then returns npos.
        const auto firstName = message.mail.fromName.substr(0, message.mail.fromName.find(' '));
        const bool ownFormulas = style.language == expected;
        if (message.mail.fromEmail.find('.') < message.mail.fromEmail.find('@') ||
            message.mail.fromName.find(' ') != std::string::npos) {
          EXPECT_NE(firstLine(reply.text).find(firstName), std::string::npos) << reply.text;
        }
        if (ownFormulas) {
          // Compares only the part before the first space, "Hejsa" or "Dear", since the rest of
          // the opening holds the {name} placeholder that the reply has filled in.
          EXPECT_EQ(firstLine(reply.text).substr(0, style.opening.find(' ')), style.opening.substr(0, style.opening.find(' ')));
          // The last paragraph must equal closing and signature exactly, so an extra line after
          // the signature or a blank line between the two fails here.
          EXPECT_EQ(lastParagraph(reply.text), style.closing + "\n" + style.signature) << reply.text;
        } else {
          // Another language: the style's signature stays, the formulas are that language's.
          EXPECT_NE(lastParagraph(reply.text).find(style.signature), std::string::npos) << reply.text;
          // The newline ties the search to a closing that ends its line, so the short "Kh" is not
          // found inside some other word in mid-line.
          EXPECT_EQ(lastParagraph(reply.text).find(style.closing + "\n"), std::string::npos) << reply.text;
        }
      }
    }
  }
}

// The phrases are matched word for word, so rewording these sentences in the writer means changing
// them here as well. The last check keeps the two intents apart: a question must not get the
// promise that belongs to a request.
TEST(ReplyWriter, ARequestIsPromisedAndAQuestionIsAnsweredLater) {
  const auto request = composeReply(requestFor(messages[5].mail, standardOf("sv"), "auto")).text;
  EXPECT_NE(request.find("Jag ordnar det"), std::string::npos) << request;
  const auto question = composeReply(requestFor(messages[0].mail, standardOf("da"), "auto")).text;
  EXPECT_NE(question.find("Jeg vender tilbage med et præcist svar"), std::string::npos) << question;
  EXPECT_EQ(question.find("Jeg sørger for det"), std::string::npos) << question;
}

// The same meeting mail is used throughout, so differences between the replies come from the style
// and the language.
TEST(ReplyWriter, StyleTraitsShapeTheWording) {
  const auto& meeting = messages[1].mail;
  const auto casual = composeReply(requestFor(meeting, casualDanish(), "da")).text;
  EXPECT_NE(casual.find("🙂"), std::string::npos) << casual;
  EXPECT_NE(casual.find("!"), std::string::npos) << casual;

  auto english = formalEnglish();
  const auto formal = composeReply(requestFor(meeting, english, "en")).text;
  EXPECT_EQ(formal.find("🙂"), std::string::npos);
  EXPECT_EQ(formal.find("I'll"), std::string::npos) << formal;
  EXPECT_NE(formal.find("I will"), std::string::npos) << formal;
  // The formal reply above is already a finished string, so changing the style here does not touch
  // it. It serves as the length to beat further down.
  english.contractions = true;
  EXPECT_NE(composeReply(requestFor(meeting, english, "en")).text.find("I'll"), std::string::npos);

  // Contractions are still on from the step before; only the banned phrase is new in this reply.
  english.bannedPhrases = {"calendar invitation"};
  EXPECT_EQ(composeReply(requestFor(meeting, english, "en")).text.find("calendar invitation"), std::string::npos);

  // A terse style leaves out the pleasantries a warm one adds.
  auto terse = standardOf("en");
  // Directness and warmth are moved together, away from the standard English style, and the result
  // has to be shorter than the formal reply to the same mail.
  terse.directness = 9;
  terse.warmth = 3;
  const auto shortReply = composeReply(requestFor(meeting, terse, "en")).text;
  EXPECT_LT(shortReply.size(), formal.size());
  EXPECT_EQ(shortReply.find("Thank you for your email"), std::string::npos) << shortReply;
}

TEST(ReplyWriter, ContextFieldsComeIntoTheReply) {
  const IncomingMail question{"Åbningstider", "Lene Holm", "lene@bageriet.dk",
                              "Hej Anna,\n\nHar I åbent i weekenden?\n\nVh Lene", "customer"};
  struct Case {
    const char* name;
    std::string action;
    DraftContext context;
    std::string mustContain;
    // A pointer to member lets each row name the one tool flag it expects to be set. Rows that
    // expect none hold nullptr.
    bool ToolFlags::*flag;
  };
  DraftContext faq;
  faq.faqAnswer = "Vi har åbent lørdag kl. 10-14.";
  faq.faqQuestion = "Har I åbent i weekenden?";
  DraftContext knowledge;
  knowledge.knowledgeContext = "Levering sker inden for 3 hverdage i hele Danmark.";
  knowledge.knowledgeTitle = "Leveringsbetingelser";
  DraftContext website;
  website.websiteContext = "Butikken i Aarhus holder åbent alle dage.";
  website.websitePageUrl = "https://bageriet.dk/om";
  DraftContext calendar;
  // No appointments are supplied, only the switch. The expected offer, Tuesday at 10 or Wednesday
  // at 14, therefore depends on the fixed Monday in requestFor.
  calendar.includeCalendarContext = true;
  DraftContext earlier;
  // The first line carries sender, subject and date. The reply is expected to take the subject
  // from it and put it into a sentence, so "Levering af kager" becomes "levering af kager".
  earlier.selectedEmailsContext = "Fra: Per Hansen | Emne: Levering af kager | 01.03.2026 10:00\nVi leverer fredag.";
  DraftContext notes;
  // Rough notes come back as sentences: each line gets a capital letter and a full stop, and the
  // two are joined by a space.
  notes.notes = "ja, vi har åbent 10-14\nhusk at bestille brød dagen før";
  const std::vector<Case> cases{
      {"faq", "faq_response", faq, "Vi har åbent lørdag kl. 10-14.", &ToolFlags::faq},
      {"knowledge", "knowledge_response", knowledge, "Levering sker inden for 3 hverdage", &ToolFlags::knowledge},
      {"website", "website_response", website, "https://bageriet.dk/om", &ToolFlags::website},
      {"calendar", "schedule", calendar, "tirsdag kl. 10.00 eller onsdag kl. 14.00", &ToolFlags::calendar},
      {"earlier mails", "reply", earlier, "tidligere korrespondance om levering af kager", nullptr},
      {"notes", "reply_from_notes", notes, "Ja, vi har åbent 10-14. Husk at bestille brød dagen før.", nullptr},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    auto request = requestFor(question, standardOf("da"), "da");
    request.action = entry.action;
    // This replaces the whole context that requestFor filled in, which is why the reply language
    // is set again on the next line. The user's name is not restored.
    request.context = entry.context;
    request.context.replyLanguage = "da";
    const auto reply = composeReply(request);
    EXPECT_NE(reply.text.find(entry.mustContain), std::string::npos) << reply.text;
    // Applying a null pointer to member is undefined behaviour, so rows without a flag must be
    // skipped.
    if (entry.flag) {
      EXPECT_TRUE(reply.tools.*entry.flag);
    }
  }

  // A reply to another message of the conversation greets and answers that one.
  auto request = requestFor(question, standardOf("da"), "auto");
  // The mail itself still comes from Lene and asks about the weekend. Greeting Per and quoting his
  // question shows that these two fields take precedence over it.
  request.context.replyToSender = "Per Hansen <per@hansen-vvs.dk>";
  request.context.replyToMessage = "Kan I levere 40 rundstykker fredag?";
  const auto reply = composeReply(request).text;
  EXPECT_EQ(firstLine(reply), "Hej Per,");
  EXPECT_NE(reply.find("Kan I levere 40 rundstykker fredag?"), std::string::npos) << reply;
}

// The mail is copied because its sender fields are overwritten below, while the shared table stays
// as it is for the other tests.
TEST(ReplyWriter, SameInputSameReplyAndNoNameMeansPlainGreeting) {
  auto mail = messages[0].mail;
  const auto request = requestFor(mail, standardOf("da"), "da");
  EXPECT_EQ(composeReply(request).text, composeReply(request).text);
  mail.fromName = "";
  // With the name gone, the address is all that is left to greet by, and "info" must not be used
  // as a first name.
  mail.fromEmail = "info@bageriet.dk";
  EXPECT_EQ(firstLine(composeReply(requestFor(mail, standardOf("da"), "da")).text), "Hej,");
  // A team or a machine is not greeted by its first word.
  mail.fromName = "Stockframe Billing";
  mail.fromEmail = "billing@stockframe.com";
  EXPECT_EQ(firstLine(composeReply(requestFor(mail, standardOf("en"), "en")).text), "Hi,");
}

// --- paragraph edits ---

const std::string danishParagraph =
    "Tak for din mail. Du spørger: „Har I åbent på lørdag?“ Jeg vender tilbage med et præcist svar hurtigst muligt.";

TEST(SectionEditor, RegenerateKeepsTheMeaningInOtherWords) {
  // Each element has to be a std::string, since a braced list of mixed strings and literals gives
  // the loop no common type. The samples cover a body paragraph, a greeting, a short sentence and
  // a closing with a signature.
  for (const std::string& old : {danishParagraph, std::string("Hej Lene,"), std::string("Vi ses på fredag."),
                                 std::string("Med venlig hilsen\nAnna Jensen")}) {
    SCOPED_TRACE(old);
    // The third field is the paragraph and the fourth the instruction, which stays empty when
    // regenerating. The fifth is the language, here left to detection.
    const auto once = regenerateSection({"", "", old, "", "auto"});
    EXPECT_NE(once, old);
    EXPECT_FALSE(once.empty());
    // The facts of the paragraph survive.
    for (const std::string fact : {"Har I åbent på lørdag?", "Lene", "fredag", "Anna Jensen"}) {
      // A fact is demanded only if the old text had it: "Hej Lene," must keep "Lene" but need not
      // mention Friday.
      if (old.find(fact) != std::string::npos) {
        EXPECT_NE(once.find(fact), std::string::npos) << once;
      }
    }
    // Asking again gives yet another wording, not the same one twice in a row.
    EXPECT_NE(regenerateSection({"", "", once, "", "auto"}), once);
  }
}

// Instructions come in Danish, English and German, and need not share the paragraph's language.
TEST(SectionEditor, RefineFollowsTheInstruction) {
  struct Case {
    const char* instruction;
    std::string old;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // Two rows deserve a closer look. When translating to English, the quoted question stays Danish
  // while its quotation marks change to the English ones. When adding a sentence, the "tilføj at"
  // of the instruction is dropped and the rest gets a capital and a full stop.
  const std::vector<Case> cases{
      {"Gør det kortere", danishParagraph, {"Har I åbent på lørdag?"}, {"Tak for din mail."}},
      {"make it longer", "Thank you for your email. I will send you a quote by tomorrow at the latest.",
       {"I will send you a quote", "Let me know if you would like more details."}, {}},
      {"more formal", "Hi Tom,", {"Dear Tom,"}, {"Hi Tom"}},
      {"mere formel", "Tak for din mail. Hav en rigtig god dag!", {"Tak for din mail."}, {"Hav en rigtig god dag!"}},
      {"venligere", "Jeg sender dig et tilbud senest i morgen.", {"Jeg sender dig et tilbud", "!"}, {}},
      {"more direct", "Thank you for your email. I can make Tuesday at 2pm. Please do not hesitate to contact me if you have any further questions.",
       {"I can make Tuesday at 2pm."}, {"Thank you for your email.", "do not hesitate"}},
      {"på engelsk", danishParagraph, {"Thank you for your email.", "“Har I åbent på lørdag?”", "I will get back to you"}, {"Tak for"}},
      {"auf Deutsch", "Kind regards\nAnna Jensen", {"Mit freundlichen Grüßen\nAnna Jensen"}, {}},
      {"tilføj at vi også leverer om søndagen", "Vi har åbent på lørdag.", {"Vi har åbent på lørdag. Vi også leverer om søndagen."}, {}},
      {"remove the part about the invoice", "We have received the invoice. I can make Tuesday at 2pm.",
       {"I can make Tuesday at 2pm."}, {"invoice"}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.instruction);
    const auto refined = refineSection({"", "", entry.old, entry.instruction, "auto"});
    // A refusal starts with a bracketed notice. None of the old paragraphs holds a bracket, so
    // finding one here means that the editor refused.
    EXPECT_EQ(refined.find('['), std::string::npos) << "refused: " << refined;
    for (const auto& text : entry.present) EXPECT_NE(refined.find(text), std::string::npos) << refined;
    for (const auto& text : entry.absent) EXPECT_EQ(refined.find(text), std::string::npos) << refined;
  }
}

TEST(SectionEditor, AnInstructionThatCannotBeFollowedSaysSo) {
  struct Case {
    const char* instruction;
    std::string old;
    std::string language;
    // Only the beginning of the notice, so the rest of its wording can change without breaking the
    // test.
    std::string notice;
  };
  // The notice language follows the paragraph or the explicit setting, except in the translation
  // row: there a Danish paragraph under "auto" gets an English notice, the language that was asked
  // for.
  const std::vector<Case> cases{
      {"skriv det som et digt", "Vi har åbent på lørdag.", "auto", "[Afsnittet kunne ikke ændres som ønsket"},
      {"make it shorter", "Ok.", "en", "[The paragraph could not be changed as asked"},
      {"remove the sentence about pricing", "We can deliver on Friday.", "en", "[The paragraph could not be changed"},
      {"translate to English", "Vi har en særlig aftale med jeres afdeling i Odense om levering.", "auto",
       "[Parts of the paragraph could not be translated"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.instruction);
    const auto refined = refineSection({"", "", entry.old, entry.instruction, entry.language});
    // rfind with position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(refined.rfind(entry.notice, 0), 0u) << refined;
    // The old paragraph follows the notice, so nothing the user wrote is lost.
    EXPECT_NE(refined.find(entry.old), std::string::npos) << refined;
  }
}

// --- learning a style ---

TEST(StyleLearner, RecoversOpeningClosingAndSignatureOfASentFolder) {
  // Three lines, so the learner has to find where the closing ends and keep the line breaks of
  // everything after it.
  const std::string signature = "Anna Jensen\nNordlys Studio ApS\n+45 12 34 56 78";
  // Per's mail has quoted history below the signature, which must not end up in the learned
  // signature. The last body has neither greeting nor closing and accounts for the one skipped
  // sample, against four analyzed.
  const std::vector<std::pair<std::string, std::string>> bodies{
      {"Lene Holm", "Hej Lene,\n\nTak for i går. Jeg sender materialet i morgen.\n\nMvh\n" + signature},
      {"Per Hansen", "Hej Per,\n\nDet lyder godt. Vi ses torsdag kl. 10.\n\nMvh\n" + signature +
                         "\n\n> Den 3. mar. 2026 skrev Per:\n> Kan vi mødes torsdag?"},
      {"Tom Reed", "Hej Tom,\n\nJeg har vedhæftet tilbuddet. Sig til, hvis noget er uklart.\n\nMvh\n" + signature},
      {"Sara Berg", "Hej Sara,\n\nFakturaen er betalt.\n\nMvh\n" + signature},
      {"", "Videresendt"},
  };
  std::vector<styles::SentSample> samples;
  for (const auto& [recipient, body] : bodies) samples.push_back({"Re: Sag", body, recipient});
  const auto learned = styles::learnStyle(samples);
  EXPECT_EQ(learned.analyzed, 4);
  EXPECT_EQ(learned.skipped, 1);
  const auto& profile = learned.profile;
  EXPECT_EQ(profile["language"], "da");
  // Four different names are greeted in the samples, so the recipient's name has to be recognised
  // and replaced by the placeholder before the openings agree.
  EXPECT_EQ(profile["preferred_opening"], "Hej {name},");
  EXPECT_EQ(profile["preferred_closing"], "Mvh");
  EXPECT_EQ(profile["email_signature"], signature);
  EXPECT_EQ(profile["personality_markers"]["emoji_usage"], "never");
  // Just three of the four analyzed mails are expected as examples.
  EXPECT_EQ(profile["example_emails"].size(), 3u);

  // The learned style writes like the user.
  auto style = styles::styleFromProfile(profile);
  // Closes the circle from sent mails to profile, style and reply. The mail is from Lene and in
  // Danish, so with "auto" the learned Danish formulas apply unchanged.
  const auto reply = composeReply(requestFor(messages[0].mail, style, "auto")).text;
  EXPECT_EQ(firstLine(reply), "Hej Lene,");
  EXPECT_EQ(lastParagraph(reply), "Mvh\n" + signature);
}

// The three mails differ only in the name, so every habit they show is consistent.
TEST(StyleLearner, EnglishHabitsAreRead) {
  std::vector<styles::SentSample> samples;
  for (const char* name : {"Tom", "Sarah", "James"}) {
    samples.push_back({"Update", std::string("Hi ") + name +
                                     "!\n\nI'm glad it worked out 🙂 We'll send the files today. Don't worry about the invoice!\n\nCheers\nAnna",
                       name});
  }
  const auto profile = styles::learnStyle(samples).profile;
  EXPECT_EQ(profile["language"], "en");
  EXPECT_EQ(profile["preferred_opening"], "Hi {name}!");
  // The last paragraph is split at its line break: "Cheers" becomes the closing and "Anna" alone
  // the signature.
  EXPECT_EQ(profile["preferred_closing"], "Cheers");
  EXPECT_EQ(profile["email_signature"], "Anna");
  EXPECT_EQ(profile["personality_markers"]["emoji_usage"], "often");
  EXPECT_EQ(profile["language_preferences"]["use_contractions"], true);
  // Formality and warmth are checked only against the value 5, which leaves the exact scoring free
  // to change.
  EXPECT_LT(profile["personality_markers"]["formality_level"].get<int>(), 5);
  EXPECT_GT(profile["personality_markers"]["warmth_level"].get<int>(), 5);
}

}  // namespace
}  // namespace norva::drafts
