#include <vector>

#include "demo/mailbox_bulk.h"
#include "demo/mailbox_scenarios.h"

// Campaigns from shops and services the studio has bought from or signed up to.
namespace norva::demo::mailbox {
namespace {

struct Offer {
  std::string subject;
  std::string heading;
  std::string text;
};

struct Campaign {
  MailAddress from;
  std::string language;
  std::string site;
  std::string colour;
  std::string button;
  std::vector<Offer> offers;
};

const std::vector<Campaign>& campaigns() {
  static const std::vector<Campaign> kCampaigns{
      {{"Kontorland", "tilbud@kontorland.dk"},
       "da",
       "kontorland.dk",
       "#dc2626",
       "Se tilbuddene",
       {{"25 % rabat på kontorstole – kun i weekenden", "Sid godt for mindre",
         "Spar 25 % på alle kontorstole til og med søndag. Gratis fragt ved køb over 500 kr."},
        {"Printerpapir til halv pris", "Ugens tilbud",
         "Køb 5 pakker A4-papir og betal for 2,5. Tilbuddet gælder, så længe lager haves."},
        {"Nyt i sortimentet: hæve-sænkeborde", "Stå op for din ryg",
         "Vores nye hæve-sænkeborde fås i tre størrelser. Bestil nu og få 10 % rabat med koden "
         "RYG10."}}},
      {{"Printbyen", "kampagne@printbyen.dk"},
       "da",
       "printbyen.dk",
       "#7c3aed",
       "Bestil nu",
       {{"Nye visitkort til foråret – spar 30 %", "Visitkort i topkvalitet",
         "Spar 30 % på visitkort i hele uge. Vælg mellem seks papirtyper og få dem leveret på tre "
         "dage."},
        {"Roll-ups til messen? Bestil inden fredag", "Klar til messen",
         "Bestil din roll-up inden fredag, så når vi at levere den i næste uge. Nu med gratis "
         "taske."}}},
      {{"Stockframe", "offers@stockframe.io"},
       "en",
       "stockframe.io",
       "#0ea5e9",
       "Upgrade now",
       {{"Go annual and save 20%", "More images, lower price",
         "Switch your team plan to annual billing and save 20%. Offer ends this month."},
        {"New: 10,000 Nordic lifestyle photos", "Fresh from the North",
         "Our largest collection yet, shot in Denmark, Norway and Sweden. Try it free for 14 "
         "days."}}},
      {{"Digitalakademiet", "webinar@digitalakademiet.dk"},
       "da",
       "digitalakademiet.dk",
       "#059669",
       "Tilmeld dig gratis",
       {{"Webinar: Sådan bruger du AI i din lille virksomhed", "Gratis webinar torsdag kl. 15",
         "På 45 minutter viser vi, hvordan små virksomheder sparer tid med AI – uden at miste den "
         "personlige tone. Tilmeld dig gratis."},
        {"Sidste chance: kursus i Google Ads starter mandag", "Få flere kunder fra Google",
         "Fire korte moduler for små virksomheder. Tilmeld dig nu – der er kun otte pladser "
         "tilbage."}}},
      {{"FlexDesk", "hej@flexdesk.dk"},
       "da",
       "flexdesk.dk",
       "#111827",
       "Se bordene",
       {{"Kun i weekenden: 2.000 kr. rabat på hæve-sænkeborde", "Weekendtilbud",
         "Alle borde er nedsat med 2.000 kr. frem til søndag. 10 års garanti og gratis "
         "levering."}}},
      {{"Kaffekompagniet", "abonnement@kaffekompagniet.dk"},
       "da",
       "kaffekompagniet.dk",
       "#78350f",
       "Vælg dit abonnement",
       {{"Gratis kaffemaskine med kontorabonnement", "Bedre kaffe på kontoret",
         "Tegn et kaffeabonnement til kontoret, og få en espressomaskine med i prisen. Første "
         "levering er gratis."},
        {"Ny høst fra Etiopien – spar 15 %", "Månedens kaffe",
         "Friske bønner fra Yirgacheffe med noter af bær og citrus. Spar 15 % i hele marts."}}},
      {{"Nordic Web Days", "tickets@nordicwebdays.com"},
       "en",
       "nordicwebdays.com",
       "#e11d48",
       "Get your ticket",
       {{"Early-bird tickets end Friday", "Two days, 40 speakers",
         "Join 900 designers and developers in Copenhagen. Early-bird tickets save you EUR 150 "
         "until Friday."},
        {"Speaker line-up announced", "Meet the speakers",
         "Accessibility, design systems and the future of CSS. Group discount: buy three tickets, "
         "get the fourth free."}}},
      {{"TypeFoundry", "news@typefoundry.co"},
       "en",
       "typefoundry.co",
       "#334155",
       "Shop the sale",
       {{"Spring sale: 40% off all font licences", "40% off everything",
         "Every desktop and web licence is 40% off for one week. Includes our new family, Halden "
         "Sans."}}},
      {{"Rejsebureauet Sol", "tilbud@rejsesol.dk"},
       "da",
       "rejsesol.dk",
       "#f59e0b",
       "Book rejsen",
       {{"Forlænget weekend i Lissabon fra 1.899 kr.", "Sol over Lissabon",
         "Fly og tre nætter på hotel i Alfama fra 1.899 kr. pr. person. Begrænset antal pladser – "
         "book nu."},
        {"Firmatur? Få 10 % rabat på gruppebookinger", "Tag teamet med",
         "Book en tur for 6 eller flere og få 10 % rabat. Vi sørger for fly, hotel og "
         "aktiviteter."}}},
  };
  return kCampaigns;
}

}  // namespace

void writeMarketing(MailboxBuilder& mailbox, int campaign, int daysAgo) {
  const auto& chosen = campaigns()[static_cast<std::size_t>(campaign % kMarketingCampaigns)];
  auto thread = mailbox.threadAt(DemoKind::marketing, chosen.language, daysAgo,
                                 9 * 60 + (campaign * 47 + daysAgo * 113) % 600);
  auto& random = thread.random();
  const auto& offer = random.pick(chosen.offers);
  const bool danish = chosen.language == "da";
  BulkMail mail;
  mail.from = chosen.from;
  mail.subject = offer.subject;
  mail.title = chosen.from.name;
  mail.colour = chosen.colour;
  mail.blocks = {{offer.heading, offer.text, chosen.button,
                  "https://" + chosen.site + "/kampagne?utm_source=mail"}};
  mail.footer =
      danish ? chosen.from.name +
                   " · Du får denne mail, fordi du er kunde hos os eller har tilmeldt dig vores "
                   "tilbud."
             : chosen.from.name +
                   " · You are receiving this because you are a customer or signed up for offers.";
  mail.unsubscribe_url = "https://" + chosen.site + "/afmeld";
  mail.unsubscribe_text = danish ? "Afmeld" : "Unsubscribe";
  sendBulk(thread, mailbox, mail);
}

}  // namespace norva::demo::mailbox
