#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/classifier.h"
#include "assistant/language.h"
#include "assistant/summary.h"

namespace norva::assistant {
namespace {

TEST(AssistantLanguage, DetectsDanishAndEnglish) {
  struct Case {
    const char* text;
    const char* language;
  };
  const std::vector<Case> cases{
      {"Hej Anna, kan du sende mig tilbuddet i dag? Mvh Lene", "da"},
      {"Hi Anna, could you send me the quote today? Best, James", "en"},
      {"Tak! Det ser godt ud.", "da"},
      {"Thanks, looks great.", "en"},
      // Danish letters tip a text without function words.
      {"Møde på kontoret, fredag", "da"},
      // An English mail quoting a Danish name and place stays English.
      {"Hi, we loved the photos from Nørrebro Vinbar and would like to use them on our website.",
       "en"},
      {"", "da"},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(detectLanguage(testCase.text), testCase.language) << testCase.text;
  }
}

TEST(AssistantLanguage, AShortAnswerTakesTheLanguageOfWhatItQuotes) {
  EmailText email;
  email.subject = "SV: Summer holiday";
  email.from_email = "anna@nordlys-studio.dk";
  email.user_email = email.from_email;
  email.body_text =
      "Approved – enjoy!\n\nAnna\n\nOn Tue, 4 Mar 2025 at 09:12, Lukas Novak <lukas@x.dk> wrote:\n"
      "> Could you approve my holiday in weeks 28-30?";
  EXPECT_EQ(classifyEmail(email).language, "en");
  email.body_text =
      "Ok!\n\nDen 4. mar. 2025 kl. 09.12 skrev Sara <sara@x.dk>:\n> Kan du godkende min ferie?";
  EXPECT_EQ(classifyEmail(email).language, "da");
}

EmailText mail(std::string from, std::string subject, std::string body) {
  EmailText email;
  email.from_email = std::move(from);
  email.subject = std::move(subject);
  email.body_text = std::move(body);
  email.user_email = "anna@nordlys-studio.dk";
  email.to = {email.user_email};
  return email;
}

TEST(AssistantSummary, IsOneSentenceCarryingTheKeyFactsInTheMailLanguage) {
  struct Case {
    const char* name;
    EmailText email;
    std::vector<std::string> mustContain;
  };
  std::vector<Case> cases{
      {"invoice: sender, number, amount and due date",
       mail("Regnskabsstuen <faktura@regnskabsstuen.dk>", "Faktura for marts",
            "Hermed faktura nr. 2025-031 for bogføring i marts.\nI alt at betale: 3.125,00 kr.\n"
            "Betales senest 20. april 2025."),
       {"Regnskabsstuen", "har sendt faktura", "2025-031", "3.125,00 kr.", "20. april 2025"}},
      {"English invoice picks the total line",
       mail("Stockframe Billing <billing@stockframe.io>", "Your Stockframe invoice INV-4471",
            "Invoice INV-4471\nTeam plan, 5 seats: €45.00\nVAT: €11.25\nTotal: €56.25\nDue date: "
            "30 April 2025"),
       {"Stockframe Billing sent invoice INV-4471", "€56.25", "due 30 April 2025"}},
      {"meeting: the proposed time",
       mail("Peter Friis <peter@fjordhuset-camping.dk>", "Gennemgang af bookingsiden",
            "Hej Anna\n\nKan vi mødes torsdag d. 14. marts kl. 13.30 og gå bookingsiden "
            "igennem?\n\nPeter"),
       {"Peter Friis foreslår et møde", "torsdag d. 14. marts kl. 13.30",
        "Gennemgang af bookingsiden"}},
      {"question: the question itself, without the greeting",
       mail("Sarah O'Neill <sarah@greenleafarchitects.ie>", "Project photos",
            "Hi Anna, could the gallery show the new photos in a larger size?\n\nThanks, Sarah"),
       {"Sarah O'Neill asks about “Project photos”: Could the gallery show the new photos in a "
        "larger size?"}},
      {"marketing: the offer",
       mail(
           "Printbyen <kampagne@printbyen.dk>", "Nye visitkort til foråret",
           "Spar 30 % på visitkort hele ugen. Bestil nu.\n\nAfmeld nyhedsbreve fra Printbyen her."),
       {"Printbyen tilbyder 30 % rabat", "Nye visitkort til foråret"}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const auto result = classifyEmail(testCase.email);
    for (const auto& part : testCase.mustContain) {
      EXPECT_NE(result.summary.find(part), std::string::npos)
          << result.summary << " lacks " << part;
    }
    EXPECT_EQ(result.summary.find('\n'), std::string::npos) << result.summary;
  }
}

TEST(AssistantSummary, FollowsTheLanguageItIsAskedFor) {
  const auto email = mail("Lene Holm <lene@bageriet-surdej.dk>", "Påskemenu",
                          "Hej Anna\n\nVi har lagt påskemenuen i den delte mappe.\n\nMvh Lene");
  EXPECT_EQ(summarise(email, "other", "da"),
            "Lene Holm skriver om »Påskemenu«: Vi har lagt påskemenuen i den delte mappe.");
  EXPECT_EQ(summarise(email, "other", "en"),
            "Lene Holm writes about “Påskemenu”: Vi har lagt påskemenuen i den delte mappe.");
}

TEST(AssistantSummary, PhishingNamesTheBrandAndWhereTheLinkGoes) {
  auto email = mail("PostNord <info@postnord-levering.net>", "Din pakke afventer betaling", "");
  email.body_html =
      "<p>Din pakke kan ikke leveres, før fragtgebyret på 19,00 kr. er betalt.</p>"
      "<p><a href=\"https://postnord-levering.net/betal\">Betal gebyret her</a></p>";
  const auto result = classifyEmail(email);
  EXPECT_EQ(
      result.summary,
      "Mistænkt phishing: mailen udgiver sig for at være PostNord og beder dig betale et beløb "
      "via et link til postnord-levering.net.");
}

TEST(AssistantSummary, OddMailStillGetsOneSensibleSentence) {
  struct Case {
    const char* name;
    EmailText email;
    const char* summary;
  };
  EmailText empty;
  EmailText htmlOnly = mail("", "Ukendt", "");
  htmlOnly.from_email = "";
  htmlOnly.body_html = "<div>Prisen er 5 < 7 og <b>mere";
  const std::vector<Case> cases{
      {"nothing at all", empty, "Afsenderen skriver."},
      {"a stray < keeps the text after it", htmlOnly,
       "Afsenderen skriver om »Ukendt«: Prisen er 5 < 7 og mere."},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(classifyEmail(testCase.email).summary, testCase.summary) << testCase.name;
  }

  std::string question = "Kan I";
  for (int i = 0; i < 40; ++i) question += " hjælpe";
  const auto longQuestion =
      classifyEmail(mail("Lene Holm <lene@bageriet-surdej.dk>", "", question + "?")).summary;
  const std::string opening = "Lene Holm spørger: Kan I hjælpe hjælpe";
  EXPECT_EQ(longQuestion.rfind(opening, 0), 0u) << longQuestion;
  EXPECT_TRUE(longQuestion.ends_with(" hjælpe…")) << "cut between words: " << longQuestion;
  EXPECT_LE(longQuestion.size(), std::string("Lene Holm spørger: ").size() + 160 + 3);
}

}  // namespace
}  // namespace norva::assistant
