#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assistant/classifier.h"

namespace norva::assistant {
namespace {

constexpr const char* kUser = "anna@nordlys-studio.dk";

EmailText mail(std::string fromName, std::string fromEmail, std::string subject, std::string body) {
  EmailText email;
  email.from_name = std::move(fromName);
  email.from_email = std::move(fromEmail);
  email.subject = std::move(subject);
  email.body_text = std::move(body);
  email.to = {kUser};
  email.user_email = kUser;
  return email;
}

EmailText withHtml(EmailText email, std::string html) {
  email.body_html = std::move(html);
  return email;
}

struct Case {
  const char* name;
  EmailText email;
  std::vector<std::string> labels;
  const char* level;
  bool needsResponse;
  const char* language;
  const char* category;
};

std::vector<Case> cases() {
  std::vector<Case> table;
  table.push_back(
      {"urgent customer bug in Danish",
       mail("Lene Holm", "lene@bageriet-surdej.dk", "Betalingen virker ikke i webshoppen",
            "Hej Anna,\n\nVores kunder kan ikke betale med MobilePay i webshoppen siden i morges. "
            "Kan I kigge på det hurtigst muligt?\n\nMvh\nLene"),
       {"Customer", "To respond"},
       "high",
       true,
       "da",
       "customer"});
  table.push_back(
      {"English quote request",
       mail("James Whitfield", "james@harbourcoffee.co.uk", "Swedish version of the site",
            "Hi Anna,\n\nCould you send us a quote for adding a Swedish version of our website? "
            "No rush, but we would like to plan the budget.\n\nBest,\nJames"),
       {"Customer", "To respond"},
       "medium",
       true,
       "en",
       "customer"});
  table.push_back(
      {"thanks needs no answer",
       mail("Lene Holm", "lene@bageriet-surdej.dk", "SV: Betalingen virker ikke i webshoppen",
            "Tusind tak for hjælpen, det virker nu.\n\nMvh\nLene\n\n"
            "Den 3. mar. 2025 kl. 10.14 skrev Anna Jensen <anna@nordlys-studio.dk>:\n"
            "> Kan du prøve igen nu?"),
       {"Customer"},
       "low",
       false,
       "da",
       "customer"});
  {
    auto invoice = mail(
        "Nordhost", "faktura@nordhost.dk", "Faktura 2025-0412 fra Nordhost",
        "Kære kunde\n\nHermed faktura for hosting i april.\n\nFaktura nr. 2025-0412\n"
        "Beløb i alt: 1.250,00 kr.\nForfaldsdato: 15. april 2025\n\nVenlig hilsen\nNordhost A/S");
    invoice.attachment_names = {"faktura-2025-0412.pdf"};
    table.push_back({"supplier invoice", invoice, {"Invoice"}, "medium", false, "da", "invoice"});
  }
  table.push_back(
      {"overdue reminder from a person",
       mail("Birgitte Holst", "birgitte@regnskabsstuen.dk", "Rykker: faktura 2025-118",
            "Hej Anna\n\nVi kan se, at faktura 2025-118 på 4.375,00 kr. stadig ikke er betalt. "
            "Den forfaldt 1. marts 2025. Kan du se på det?\n\nVh Birgitte"),
       {"Invoice", "To respond"},
       "high",
       true,
       "da",
       "invoice"});
  table.push_back(
      {"English meeting proposal",
       mail("Emma Clarke", "emma@clarkefinch.co.uk", "Launch plan",
            "Hi Anna,\n\nCould we meet on Tuesday 14 March at 10:00 to go through the launch plan? "
            "Happy to do it on Teams.\n\nKind regards,\nEmma"),
       {"Customer", "Meeting", "To respond"},
       "medium",
       true,
       "en",
       "meeting"});
  {
    auto newsletter =
        mail("UX Digest", "hello@uxdigest.news", "UX Digest #142: Forms that don't annoy",
             "In this issue: three articles on form design, a case study and a new tool.\n"
             "Read more on our site.\n\nYou receive this weekly newsletter because you signed up.");
    newsletter.headers = {{"List-Unsubscribe", "<https://uxdigest.news/u/123>"}};
    table.push_back(
        {"newsletter by header", newsletter, {"Newsletter"}, "low", false, "en", "newsletter"});
  }
  table.push_back({"Danish newsletter by footer only",
                   mail("Designbrevet", "nyhedsbrev@designbrevet.dk",
                        "Ugens inspiration: typografi på små skærme",
                        "Hej Anna\n\nI dette nummer ser vi på typografi på mobilen og månedens "
                        "bedste portfolier.\n"
                        "Læs mere på designbrevet.dk\n\nAfmeld nyhedsbrevet her."),
                   {"Newsletter"},
                   "low",
                   false,
                   "da",
                   "newsletter"});
  table.push_back(
      {"marketing offer",
       mail("Kontorland", "tilbud@kontorland.dk", "25 % rabat på kontorstole – kun i dag",
            "Spar 25 % på alle kontorstole. Gratis fragt over 500 kr. Køb nu!\n\n"
            "Du får denne mail, fordi du er kunde hos Kontorland. Afmeld her."),
       {"Marketing"},
       "low",
       false,
       "da",
       "marketing"});
  table.push_back(
      {"SEO spam from free mail",
       mail("Ravi SEO Expert", "rank.first.seo@gmail.com", "Your website is not ranking!!",
            "Dear website owner,\n\nYour website is not on the first page of Google. "
            "We offer SEO services with guaranteed top ranking for only $199.\n\nRegards"),
       {"Spam"},
       "low",
       false,
       "en",
       "spam"});
  table.push_back(
      {"Microsoft lookalike with disguised link",
       withHtml(
           mail("Microsoft 365", "security@rnicrosoft-365.com", "Your password expires today", ""),
           "<p>Your password expires today. Keep your password to avoid losing access.</p>"
           "<p><a "
           "href=\"https://rnicrosoft-365.com/reset?u=anna\">https://login.microsoftonline.com/"
           "reset</a></p>"),
       {"Phishing"},
       "low",
       false,
       "en",
       "phishing"});
  table.push_back(
      {"bank display name with mismatching link",
       withHtml(
           mail("Danske Bank", "kundeservice@db-kunde-service.net",
                "Din konto er midlertidigt spærret", ""),
           "<p>Kære kunde</p><p>Vi har registreret usædvanlig aktivitet, og din konto er spærret. "
           "Bekræft dine oplysninger inden for 24 timer:</p>"
           "<p><a href=\"http://185.22.14.9/db/login\">www.danskebank.dk/log-ind</a></p>"),
       {"Phishing"},
       "low",
       false,
       "da",
       "phishing"});
  table.push_back(
      {"a link hiding its real host behind a user name",
       withHtml(mail("IT Support", "it@helpdesk-mail.net", "Mailbox full", ""),
                "<p>Your mailbox is full. Sign in to keep receiving mail:</p>"
                "<p><a href=\"https://login.microsoftonline.com@198.51.100.7/reset\">"
                "https://login.microsoftonline.com</a></p>"),
       {"Phishing"}, "low", false, "en", "phishing"});
  table.push_back(
      {"customer writing about an Outlook password is no phishing",
       mail("Camilla Bach", "camilla@tandvalby.dk", "Outlook på receptionens computer",
            "Hej Anna\n\nMin adgangskode til Outlook er udløbet, og jeg kan ikke logge ind. "
            "Microsoft skriver https://account.microsoft.com – kan du hjælpe?\n\nCamilla"),
       {"To respond"},
       "medium",
       true,
       "da",
       "other"});
  table.push_back(
      {"real Microsoft notice is a notification",
       withHtml(
           mail("Microsoft account team",
                "account-security-noreply@accountprotection.microsoft.com",
                "Your password expires in 14 days", ""),
           "<p>Your password for anna@nordlys-studio.dk expires in 14 days.</p>"
           "<p><a href=\"https://account.microsoft.com/security\">account.microsoft.com</a></p>"),
       {"Notification"},
       "medium",
       false,
       "en",
       "notification"});
  table.push_back(
      {"site-down alert is urgent",
       mail("UptimeWatch", "alerts@uptimewatch.io", "Down: bageriet-surdej.dk is not responding",
            "Monitor bageriet-surdej.dk is DOWN since 07:42 (HTTP 502). We will tell you when it "
            "is up again."),
       {"Notification"},
       "high",
       false,
       "en",
       "notification"});
  table.push_back({"calendar acceptance",
                   mail("Camilla Bach", "camilla@tandvalby.dk", "Accepteret: Statusmøde om booking",
                        "Camilla Bach har accepteret mødet."),
                   {"Notification"},
                   "low",
                   false,
                   "da",
                   "notification"});
  table.push_back(
      {"colleague for information",
       mail("Mette Kjær", "mette@nordlys-studio.dk", "Referat fra kundemødet",
            "Til orientering: referatet ligger i den fælles mappe. Intet der kræver handling."),
       {"Internal"},
       "low",
       false,
       "da",
       "internal"});
  table.push_back(
      {"colleague question",
       mail("Jonas Berg", "jonas@nordlys-studio.dk", "Deploy af Kirk Cykler",
            "Hej Anna, har du tid til at kigge på min ændring af checkout i eftermiddag?"),
       {"Internal", "To respond"},
       "medium",
       true,
       "da",
       "internal"});
  {
    auto copied = mail("Sofie Lund", "sofie@lundarkitekter.dk", "Billeder til projektsiden",
                       "Hej Mette, kan du bruge de vedhæftede billeder til vores hjemmeside?");
    copied.to = {"mette@nordlys-studio.dk"};
    copied.cc = {kUser};
    table.push_back({"question to someone else with the user in copy",
                     copied,
                     {"Customer"},
                     "low",
                     false,
                     "da",
                     "customer"});
  }
  {
    auto sent = mail("Anna Jensen", kUser, "SV: Betalingen virker ikke i webshoppen",
                     "Hej Lene\n\nFejlen er rettet – MobilePay virker igen. Kan du prøve igen "
                     "nu?\n\nVenlig hilsen\nAnna");
    sent.to = {"Lene Holm <lene@bageriet-surdej.dk>"};
    table.push_back({"the user's own reply", sent, {}, "low", false, "da", "sent"});
  }
  return table;
}

TEST(AssistantClassifier, LabelsPriorityResponseAndLanguageFollowTheRules) {
  for (const auto& testCase : cases()) {
    SCOPED_TRACE(testCase.name);
    const auto result = classifyEmail(testCase.email);
    auto labels = result.labels;
    auto expected = testCase.labels;
    std::sort(labels.begin(), labels.end());
    std::sort(expected.begin(), expected.end());
    std::string reasons;
    for (const auto& reason : result.reasons) reasons += reason + " ";
    EXPECT_EQ(labels, expected) << "reasons: " << reasons;
    EXPECT_EQ(result.priority_level, testCase.level)
        << "score " << result.priority_score << " reasons: " << reasons;
    EXPECT_EQ(result.needs_response, testCase.needsResponse);
    EXPECT_EQ(result.language, testCase.language);
    EXPECT_EQ(result.category, testCase.category);
    EXPECT_FALSE(result.summary.empty());
  }
}

}  // namespace
}  // namespace norva::assistant
