#include "demo/mailbox_customer_exchanges.h"

namespace norva::demo::mailbox {

const std::vector<Exchange>& danishExchanges(Topic topic) {
  static const std::vector<Exchange> kAccess{
      {"Login til administrationen",
       "Jeg kan ikke logge ind i administrationen af {project} længere. Den siger, at min "
       "adgangskode er forkert, men jeg har ikke ændret den. Kan du nulstille den?",
       "Der er sendt et link til at vælge en ny adgangskode. Linket virker i 24 timer.",
       "Det virkede, tak!"},
      {"Ny bruger til Nanna",
       "Vi har fået en ny medarbejder, der skal kunne rette i {project}. Kan du oprette en bruger "
       "til hende? Hun hedder Nanna og har mailen nanna@{site}.",
       "Nanna er oprettet som redaktør. Hun får en mail med et link, så hun selv kan vælge "
       "adgangskode.",
       ""},
      {"Koden kommer ikke",
       "Når jeg logger ind, skal jeg indtaste en kode fra en SMS, men den kommer aldrig. Jeg har "
       "fået nyt telefonnummer for nylig – kan det være derfor?",
       "Ja, det er helt sikkert derfor. Jeg har slået totrinsbekræftelsen fra på din bruger, så du "
       "kan logge ind og skrive det nye nummer under \"Min profil\".",
       "Nu virker det. Tak for hjælpen!"}};
  static const std::vector<Exchange> kDeadline{
      {"Lancering {day}",
       "Vi har sat lanceringen af den nye version af {project} til {day}. Når vi at være klar til "
       "det, eller skal vi rykke den? Vi mangler selv stadig et par tekster.",
       "Vi er klar til {day}, hvis vi har de sidste tekster senest tre dage før. Jeg sætter en "
       "testside op, så I kan se det hele på forhånd.",
       "Super, teksterne kommer i morgen."},
      {"Forårskampagne",
       "Vores forårskampagne starter {day}. Kan forsiden og nyhedsbrevet være klar til den dag? "
       "Billederne har vi allerede sendt.",
       "Det kan vi godt nå. Jeg sender et udkast til forsiden i slutningen af ugen, så I har tid "
       "til at rette.",
       ""},
      {"Ny afdeling i Aarhus",
       "Vi åbner vores nye afdeling i Aarhus {day}. Kan vi nå at få den med på siden med adresse, "
       "åbningstider og billeder inden da?",
       "Ja, det når vi fint. Send adresse, åbningstider og et par billeder, så gør vi det klar, og "
       "det bliver vist fra morgenstunden {day}.",
       "Tak, det sender jeg i dag."}};
  static const std::vector<Exchange> kRenewal{
      {"Domænet udløber?",
       "Vi har fået en mail om, at domænet {site} udløber om en måned. Skal vi selv gøre noget, "
       "eller klarer I det?",
       "Det klarer vi – domænet fornyes automatisk sammen med hostingen, og det står på jeres "
       "næste faktura. I skal ikke gøre noget.",
       ""},
      {"Advarsel om usikker forbindelse",
       "Min browser skrev i morges, at forbindelsen til {site} ikke er sikker. Er der noget galt?",
       "Certifikatet var ikke blevet fornyet automatisk. Jeg har fornyet det i hånden, og siden er "
       "sikker igen. Den automatiske fornyelse er også rettet.",
       "Tak – nu er hængelåsen tilbage."},
      {"Hvad betaler vi for hosting?",
       "Vores revisor spørger, hvad vi betaler for hosting og domæne om året. Kan du sende mig et "
       "overblik?",
       "I betaler 1.200 kr. om året for hosting og 95 kr. for domænet, begge ekskl. moms. Det står "
       "også på fakturaen fra januar.",
       ""}};
  static const std::vector<Exchange> kStatistics{
      {"Besøgstal",
       "Hvor mange besøgende havde vi egentlig på {site} sidste måned? Vi skal bruge tallet til et "
       "møde med banken.",
       "I havde {visitors} besøgende sidste måned, 18 % flere end måneden før. Tallene pr. uge er "
       "vedhæftet.",
       "Tak! Ved du også, hvor mange der kom fra Google?"},
      {"Hvilke sider bliver læst?",
       "Vi skal planlægge næste års markedsføring. Kan du se, hvilke sider på {site} der bliver "
       "besøgt mest?",
       "Forsiden fører klart, derefter kommer prissiden og kontaktsiden. I alt {visitors} "
       "besøgende "
       "sidste måned – oversigten pr. uge er vedhæftet.",
       "Spændende. Kan vi tage en snak om, hvordan vi får flere ind på prissiden?"},
      {"Mobil eller computer?",
       "Bestyrelsen spørger, hvor mange der bruger {site} på mobilen. Har du et tal?",
       "Omkring 70 % af jeres {visitors} besøgende sidste måned brugte mobil. Ugetallene er "
       "vedhæftet.",
       ""}};
  static const std::vector<Exchange> kPraise{
      {"Tak!",
       "Bare en hurtig tak for jeres arbejde med {project}. Vi har fået markant flere "
       "henvendelser, "
       "siden den nye version kom op.",
       "Hvor er det dejligt at høre – tak, {first}! Det giver jeg videre til holdet.", ""},
      {"Ros fra kunderne",
       "Jeg ville lige sige, at vores kunder roser den nye side. Flere har nævnt, hvor nemt det er "
       "at finde rundt.",
       "Tak fordi du fortæller det, {first} – det bliver holdet glade for at høre.", ""},
      {"Tak for i går",
       "Tak for et godt møde i går. Det var rart at få styr på planen, og jeg har allerede delt "
       "den "
       "med resten af os.",
       "Selv tak – det var et godt møde. Jeg sender referatet senere i dag.", ""}};
  static const std::vector<Exchange> kInvoiceQuestion{
      {"Spørgsmål til faktura {number}",
       "Jeg har et spørgsmål til jeres faktura {number}. Der står {hours} timer til support i "
       "sidste måned – hvad dækker det over? Jeg kan kun huske den ene opgave med formularen.",
       "Godt spørgsmål. Ud over formularen dækker det opdateringen af jeres plugins og en fejl i "
       "mobilmenuen, som vi rettede. Jeg har vedhæftet timesedlen.",
       "Tak, det giver god mening. Den bliver betalt i dag."},
      {"Faktura {number} – domæne to gange?",
       "På jeres faktura {number} står domænet {site} to gange. Er det en fejl?",
       "Det er en fejl – beklager. Vi sender en kreditnota på den ene linje i dag. Timesedlen for "
       "måneden er vedhæftet til orientering.",
       "Tak for den hurtige afklaring."},
      {"EAN-nummer på faktura {number}",
       "Vi skal have vores EAN-nummer på jeres faktura {number}, ellers kan vores bogholder ikke "
       "bogføre den. Kan I sende en ny?",
       "Selvfølgelig. Vi sender en ny faktura med EAN-nummeret i dag, og den gamle annulleres. "
       "Timesedlen er vedhæftet igen.",
       ""}};
  switch (topic) {
    case Topic::access:
      return kAccess;
    case Topic::deadline:
      return kDeadline;
    case Topic::renewal:
      return kRenewal;
    case Topic::statistics:
      return kStatistics;
    case Topic::praise:
      return kPraise;
    case Topic::invoiceQuestion:
      break;
  }
  return kInvoiceQuestion;
}

}  // namespace norva::demo::mailbox
