#include "demo/mailbox_customer_issues.h"

namespace norva::demo::mailbox {

std::vector<Issue> faults(Project project, const std::string& language) {
  const bool da = language == "da";
  switch (project) {
    case Project::webshop:
      if (da) {
        return {
            {"Rabatkoden virker ikke",
             "Vores rabatkode FORÅR15 bliver afvist i kurven – kunderne får bare beskeden "
             "\"Ugyldig kode\". Vi sendte den ud i nyhedsbrevet i morges, så det er lidt træls.",
             "Koden var sat til kun at gælde til og med i går. Jeg har rettet slutdatoen, så den "
             "virker nu."},
            {"Fragt til Bornholm",
             "En kunde skriver, at fragten til Bornholm bliver beregnet til 0 kr. Det burde vel "
             "være 95 kr. ligesom til de andre øer?",
             "Bornholm manglede i fragtzonen for øer. Den er tilføjet, og prisen er nu 95 kr."},
            {"MobilePay hænger",
             "Flere kunder siger, at betalingen med MobilePay bare hænger, når de har trykket "
             "Godkend i appen. Ordren kommer ikke igennem hos os.",
             "MobilePay havde skiftet adresse til deres kvitteringer, og vores modul brugte den "
             "gamle. Det er opdateret, og jeg har testet med en rigtig betaling."},
            {"Ingen ordrebekræftelser",
             "Vi har ikke fået nogen ordrebekræftelser på mail siden i forgårs, men ordrerne "
             "ligger fint i systemet.",
             "Mailserveren afviste beskederne efter et skift af adgangskode. Den nye kode er sat "
             "ind, og de manglende bekræftelser er sendt."}};
      }
      return {
          {"Discount code not working",
           "The code SPRING15 we sent out in this morning's newsletter is rejected at checkout "
           "with \"Invalid code\". Quite a few people have already tried it.",
           "The code had been set to expire yesterday. I've moved the end date, and it works now."},
          {"Shipping to Northern Ireland",
           "A customer in Belfast was charged the EU shipping rate. Shouldn't Northern Ireland "
           "fall under the UK zone?",
           "Northern Ireland was missing from the UK shipping zone. It's added, and checkout shows "
           "the UK rate now."},
          {"Card payments failing",
           "Since about lunchtime card payments fail with a generic error. PayPal still works.",
           "The payment provider rotated their keys on their side. The new keys are in and I've "
           "tested a real payment."},
          {"Stock levels look wrong",
           "The shop says our bestseller is sold out, but we have 40 on the shelf and in the stock "
           "system.",
           "The nightly stock sync stopped after an update. It runs again, and the levels are "
           "right."}};
    case Project::booking:
      if (da) {
        return {{"Booking om søndagen",
                 "Kunderne kan booke tider om søndagen, selv om vi har lukket. Vi har allerede "
                 "fået tre bookinger til på søndag.",
                 "Søndag var åbnet ved en fejl, da vi lagde de nye åbningstider ind. Den er lukket "
                 "igen – de tre bookinger ligger der stadig, så dem skal I lige flytte."},
                {"Bekræftelsesmails kommer ikke",
                 "Kunderne får ingen bekræftelse på mail, når de booker. Flere har ringet for at "
                 "høre, om deres tid er registreret.",
                 "Mailudsendelsen stod i kø efter en opdatering. Den kører igen, og de manglende "
                 "bekræftelser er sendt."},
                {"Dobbelte SMS'er",
                 "Vores kunder får påmindelses-SMS'en to gange. Det er lidt pinligt, og det koster "
                 "jo også.",
                 "Påmindelsen var sat op to steder efter sidste opdatering. Den ene er slået fra."},
                {"Forkerte tider i kalenderen",
                 "Efter skiftet til sommertid viser kalenderen alle tider en time forkert.",
                 "Tidszonen på serveren var sat forkert. Den er rettet, og alle tider passer nu – "
                 "også de bookinger, der allerede var lavet."}};
      }
      return {
          {"Bookings on Sundays",
           "Customers can book slots on Sundays even though we're closed. Three people have "
           "already booked for this Sunday.",
           "Sunday was opened by mistake with the new opening hours. It's closed again; the three "
           "bookings are still there, so you'll need to move them."},
          {"No confirmation emails",
           "Customers don't receive a confirmation email after booking, and some have called to "
           "check.",
           "The mail queue had stalled after an update. It's running again and the missing "
           "confirmations have gone out."},
          {"Reminders sent twice", "Our customers get the reminder text message twice.",
           "The reminder was set up in two places after the last update. I've switched one off."},
          {"Times off by an hour",
           "Since the clocks changed, every slot in the calendar is shown an hour late.",
           "The server's time zone was wrong. It's fixed, and all times are correct, including "
           "bookings made before."}};
    case Project::website:
      break;
  }
  if (da) {
    return {
        {"Kontaktformularen",
         "Vi har ikke fået en eneste henvendelse gennem kontaktformularen i over en uge. Det "
         "plejer at være et par stykker om dagen, så jeg tror, den er gået i stykker.",
         "Formularen virkede, men mailene endte i jeres spamfilter. Jeg har sat afsenderen rigtigt "
         "op, så de kommer ind nu."},
        {"Menuen på iPad",
         "Menuen folder ikke ud på min iPad – man kan trykke, men der sker ingenting.",
         "Det var en fejl i den nye menu på touchskærme. Rettet og testet på iPad og iPhone."},
        {"Langsom forside",
         "Forsiden er blevet meget langsom, især på mobilen. Den er flere sekunder om at vise "
         "noget.",
         "Et par af de nye billeder på forsiden var over 8 MB hver. Jeg har komprimeret dem, og "
         "siden loader nu på under et sekund."},
        {"Åbningstider på Google",
         "Google viser stadig vores gamle åbningstider, selv om vi har rettet dem på hjemmesiden.",
         "Google læser åbningstiderne fra jeres virksomhedsprofil, ikke fra hjemmesiden. Jeg har "
         "rettet dem dér; det kan tage et par dage, før det slår igennem."}};
  }
  return {
      {"Contact form",
       "We haven't had a single enquiry through the contact form for over a week, which is very "
       "unusual for us.",
       "The form worked, but your mail server sorted the messages as spam. I've set up the sender "
       "records properly, so they land in your inbox again."},
      {"Menu on tablets", "The menu doesn't open on tablets – you can tap it, but nothing happens.",
       "It was a bug in the new menu on touch screens. Fixed and tested on iPad and Android."},
      {"Home page is slow", "The home page has become very slow, especially on phones.",
       "Two of the new header images were over 8 MB each. I've compressed them; the page loads in "
       "under a second now."},
      {"Broken links on the projects page",
       "Several links on the projects page lead to a \"page not found\".",
       "The links pointed at the old project addresses from before the move. I've added redirects, "
       "so old and new links both work."}};
}

std::vector<Issue> changes(Project project, const std::string& language) {
  const bool da = language == "da";
  switch (project) {
    case Project::webshop:
      if (da) {
        return {{"Nye varer til webshoppen",
                 "Vi har fået tre nye varer hjem. Jeg har vedhæftet en liste med navne, priser og "
                 "tekster. Kan I lægge dem op inden weekenden?",
                 "De tre varer er lagt op og kan købes nu. Jeg har brugt billederne fra jeres "
                 "fælles mappe."},
                {"Leveringstid",
                 "Kan vi ændre den leveringstid, der står på alle varer, fra 1-2 til 2-4 hverdage? "
                 "Fragtfirmaet er bagud.",
                 "Leveringstiden er ændret på alle varer og i ordrebekræftelsen."},
                {"Banner om lukkedage",
                 "Vi holder lukket i uge 16. Kan I sætte et banner øverst på siden, så kunderne "
                 "ved, at der først sendes igen bagefter?",
                 "Banneret er sat op og forsvinder af sig selv, når ugen er gået."}};
      }
      return {{"New products for the shop",
               "We have three new products in stock. I've attached a sheet with names, prices and "
               "descriptions. Could you add them before the weekend?",
               "The three products are live. I used the photos from your shared folder."},
              {"Delivery times",
               "Could we change the delivery time shown on every product from 1-2 to 2-4 working "
               "days? The courier is behind.",
               "The delivery time is updated on every product and in the order confirmation."},
              {"Holiday banner",
               "We're closed next week. Could you put a banner at the top of the shop so customers "
               "know orders ship after that?",
               "The banner is up and will disappear by itself when the week is over."}};
    case Project::booking:
      if (da) {
        return {{"Ny behandler i bookingen",
                 "Vi får en ny kollega fra den 1. – Marie Juhl. Kan I oprette hende i bookingen "
                 "med de samme behandlinger som Louise? Billede og tekst er vedhæftet.",
                 "Marie er oprettet og kan bookes fra den 1. Billede og tekst er lagt op under "
                 "medarbejdere."},
                {"Luk for booking i ferien",
                 "Kan I lukke for booking i uge 29 og 30? Vi holder sommerferie.",
                 "Uge 29 og 30 er lukket for booking, og der står en lille besked om ferien i "
                 "kalenderen."},
                {"Afbudsfrist",
                 "Vi vil gerne ændre afbudsfristen fra 12 til 24 timer. Kan det ændres både i "
                 "bookingen og i bekræftelsesmailen?",
                 "Fristen er nu 24 timer, både i bookingen, i bekræftelsen og i påmindelsen."}};
      }
      return {{"New staff member in the booking",
               "We have a new colleague starting on the 1st. Could you add her to the booking page "
               "with the same services as Louise? Photo and bio attached.",
               "She's set up and bookable from the 1st. Photo and bio are on the team page."},
              {"Close bookings for the holidays",
               "Could you close the booking page for the last two weeks of July?",
               "Those two weeks are closed, and the calendar shows a short holiday note."},
              {"Cancellation policy",
               "We'd like to change the cancellation deadline from 12 to 24 hours, in the booking "
               "and in the confirmation email.",
               "The deadline is 24 hours now, in the booking, the confirmation and the reminder."}};
    case Project::website:
      break;
  }
  if (da) {
    return {{"Ny prisliste",
             "Vi har lavet en ny prisliste, som gælder fra næste måned. Kan I lægge den op i "
             "stedet for den gamle? Den er vedhæftet.",
             "Den nye prisliste ligger på siden, og den gamle er fjernet."},
            {"Ny medarbejder på Om os",
             "Vi har fået en ny medarbejder, Thomas. Kan I tilføje ham under \"Om os\"? Billede og "
             "et par linjer om ham er vedhæftet.",
             "Thomas er tilføjet under \"Om os\"."},
            {"Påskeåbningstider",
             "Kan I opdatere åbningstiderne til påske? Vi har lukket skærtorsdag til 2. påskedag.",
             "Åbningstiderne er opdateret, og der står en lille note på forsiden."}};
  }
  return {{"New price list",
           "We have a new price list that applies from next month. Could you replace the old one "
           "on the site? It's attached.",
           "The new price list is on the site and the old one is gone."},
          {"New team member",
           "We've hired a new architect, Aoife. Could you add her to the team page? Photo and a "
           "short bio attached.",
           "Aoife is on the team page now."},
          {"Holiday opening hours",
           "Could you update our opening hours for the bank holiday weekend? We're closed Friday "
           "to Monday.",
           "The hours are updated, with a short note on the home page."}};
}

}  // namespace norva::demo::mailbox
