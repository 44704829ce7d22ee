#include <vector>

#include "demo/mailbox_bulk.h"
#include "demo/mailbox_scenarios.h"

// The newsletters the owner subscribes to: design, UX, small business, front-end, her hosting
// company's news and a growth letter.
namespace norva::demo::mailbox {
namespace {

struct Article {
  std::string heading;
  std::string text;
};

struct Newsletter {
  MailAddress from;
  std::string language;
  std::string site;
  std::string colour;
  std::string subject;  // "{number}" and "{headline}" are filled in
  int first_issue;
  int minute_of_day;
  std::vector<Article> articles;
};

const std::vector<Newsletter>& newsletters() {
  static const std::vector<Newsletter> kNewsletters{
      {{"Designbrevet", "nyhedsbrev@designbrevet.dk"},
       "da",
       "designbrevet.dk",
       "#1f6f5c",
       "Designbrevet nr. {number}: {headline}",
       212,
       6 * 60 + 30,
       {{"Typografi der virker på små skærme",
         "Tre danske studier viser, hvordan de holder teksten læsbar på mobilen – uden at gå på "
         "kompromis med udtrykket."},
        {"Farvekontrast er ikke kun for svagsynede",
         "Bedre kontrast giver færre fejlklik for alle. Vi har samlet fem værktøjer, der tjekker "
         "jeres farver."},
        {"Månedens portfolio: Studio Hav",
         "Et lille bureau fra Aarhus, der laver identiteter til fødevarebrands med stor respekt "
         "for håndværket."},
        {"Når logoet skal fornys",
         "Hvornår er det tid til et nyt logo, og hvornår er det nok at stramme op? En designchef "
         "giver sit bud."},
        {"Illustrationer med AI – hvor går grænsen?",
         "Vi har spurgt fem illustratorer, hvordan de bruger og ikke bruger de nye værktøjer."},
        {"Skrifttyper fra Norden",
         "Seks nye skrifter fra nordiske tegnere, som er gratis til kommercielt brug."},
        {"Designsystemer i små teams",
         "Man behøver ikke være en storbank for at få glæde af et designsystem. Sådan kommer I i "
         "gang."}}},
      {{"UX Digest", "hello@uxdigest.news"},
       "en",
       "uxdigest.news",
       "#4338ca",
       "UX Digest #{number}: {headline}",
       141,
       7 * 60,
       {{"Forms that don't annoy",
         "Inline validation, sensible defaults and fewer fields: a practical checklist for sign-up "
         "forms."},
        {"The cost of a confusing checkout",
         "A case study on how one retailer cut abandoned carts by 18% with three small changes."},
        {"Designing empty states",
         "What your product shows before there is any data says a lot. Twelve examples we like."},
        {"Accessibility audits on a budget",
         "You don't need an agency to find the worst problems. A one-afternoon method for small "
         "teams."},
        {"Microcopy that builds trust",
         "Error messages, button labels and hints: small words with a large effect on conversion."},
        {"Dark mode, done properly",
         "Colour tokens, contrast and images: what to think about before you ship a dark theme."},
        {"Interviewing five users is enough",
         "Why small, frequent usability tests beat big annual studies."}}},
      {{"Iværksætterposten", "redaktion@ivaerksaetterposten.dk"},
       "da",
       "ivaerksaetterposten.dk",
       "#b45309",
       "Iværksætterposten: {headline}",
       88,
       8 * 60 + 15,
       {{"Sådan sætter du timeprisen",
         "Mange små virksomheder sælger sig for billigt. En revisor forklarer, hvordan du regner "
         "din timepris ud."},
        {"Nye regler for digital bogføring",
         "Fra næste år skal flere virksomheder bruge et godkendt bogføringssystem. Her er, hvad du "
         "skal vide."},
        {"Fem spørgsmål før du ansætter",
         "Den første ansættelse er en stor beslutning. Tjek listen, før du slår stillingen op."},
        {"Likviditet i sommerferien",
         "Sådan undgår du, at pengekassen bliver tom, når kunderne holder ferie."},
        {"Tilskud til digitalisering",
         "Der er åbnet for en ny pulje til små virksomheder, der vil investere i digitale "
         "løsninger."},
        {"Gode kunder siger også nej",
         "Hvorfor det kan betale sig at takke nej til opgaver, der ikke passer til din "
         "forretning."},
        {"Netværk uden kaffe-møder",
         "Tre iværksættere fortæller, hvordan de får nye kunder uden at bruge alle formiddage på "
         "netværk."}}},
      {{"Frontline Dev Weekly", "newsletter@frontlinedev.io"},
       "en",
       "frontlinedev.io",
       "#0f766e",
       "Frontline Dev Weekly – issue {number}: {headline}",
       356,
       5 * 60 + 50,
       {{"CSS container queries in practice",
         "Real layouts that finally adapt to their container instead of the window."},
        {"Shipping less JavaScript",
         "A look at how three teams halved their bundle size without a rewrite."},
        {"Image formats today", "AVIF, WebP and when plain JPEG is still the right answer."},
        {"Testing forms with real users' keyboards",
         "Keyboard-only testing finds bugs your unit tests never will."},
        {"The view transitions API",
         "Smooth page changes with a few lines of code and no framework."},
        {"Core Web Vitals for small sites",
         "What actually moves the numbers when you don't have a performance team."},
        {"Security headers explained",
         "Content-Security-Policy, HSTS and friends, one paragraph each."}}},
      {{"Nordhost Nyt", "nyhedsbrev@nordhost.dk"},
       "da",
       "nordhost.dk",
       "#1d4ed8",
       "Nordhost Nyt: {headline}",
       31,
       10 * 60,
       {{"Nyt datacenter i Ballerup",
         "Vi har flyttet alle servere til et nyt datacenter, der kører på grøn strøm."},
        {"Gratis SSL på alle domæner",
         "Alle webhoteller får nu automatisk fornyede certifikater uden ekstra betaling."},
        {"Planlagt vedligehold",
         "Natten til søndag opdaterer vi mailserverne. Der kan være korte afbrydelser mellem kl. 2 "
         "og 4."},
        {"Ny kontrolpanel-app",
         "Nu kan du se status på dine sites og fornye domæner direkte fra telefonen."}}},
      {{"SmallBiz Growth Notes", "notes@smallbizgrowth.co"},
       "en",
       "smallbizgrowth.co",
       "#be185d",
       "Growth Notes: {headline}",
       57,
       12 * 60 + 10,
       {{"Pricing pages that convert",
         "Three layouts, one clear recommendation and why anchoring still works."},
        {"Referral programmes for service firms",
         "How a small agency gets a third of its new clients from existing ones."},
        {"Your first email list",
         "Start with 50 people who already like you. A step-by-step plan."},
        {"Case studies that sell", "Structure, length and the one number every case study needs."},
        {"Raising prices without losing clients",
         "Scripts and timing for the conversation most owners dread."},
        {"LinkedIn for people who hate LinkedIn",
         "A modest weekly routine that actually brings in leads."}}},
  };
  return kNewsletters;
}

}  // namespace

void writeNewsletter(MailboxBuilder& mailbox, int newsletter, int issue, int daysAgo) {
  const auto& letter = newsletters()[static_cast<std::size_t>(newsletter % kNewsletters)];
  auto thread = mailbox.threadAt(DemoKind::newsletter, letter.language, daysAgo,
                                 letter.minute_of_day + issue % 3 * 7);
  const bool danish = letter.language == "da";
  BulkMail mail;
  mail.from = letter.from;
  const auto count = static_cast<int>(letter.articles.size());
  for (int k = 0; k < 3; ++k) {
    const auto& article = letter.articles[static_cast<std::size_t>((issue * 3 + k) % count)];
    mail.blocks.push_back({article.heading, article.text, danish ? "Læs mere" : "Read more",
                           "https://" + letter.site + "/artikel/" +
                               std::to_string(letter.first_issue + issue) + "-" +
                               std::to_string(k + 1)});
  }
  const auto number = std::to_string(letter.first_issue + issue);
  auto subject = letter.subject;
  subject.replace(subject.find("{headline}"), 10, mail.blocks.front().heading);
  if (const auto at = subject.find("{number}"); at != std::string::npos)
    subject.replace(at, 8, number);
  mail.subject = subject;
  mail.title = letter.from.name + (danish ? " · nr. " : " · issue ") + number;
  mail.colour = letter.colour;
  mail.footer =
      danish ? "Du modtager dette nyhedsbrev, fordi du har tilmeldt dig på " + letter.site + "."
             : "You receive this newsletter because you subscribed at " + letter.site + ".";
  mail.unsubscribe_url =
      "https://" + letter.site + "/unsubscribe?u=" + thread.random().pick({"a81f", "c03d", "9e2b"});
  mail.unsubscribe_text = danish ? "Afmeld nyhedsbrevet" : "Unsubscribe";
  sendBulk(thread, mailbox, mail);
}

}  // namespace norva::demo::mailbox
