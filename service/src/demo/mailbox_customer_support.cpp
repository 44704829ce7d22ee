#include <vector>

#include "demo/mailbox_attachments.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// Support conversations with customers: something broke, something must change, someone cannot
// log in, a deadline is near, a renewal notice worries them.
namespace norva::demo {
namespace {

struct Issue {
  std::string subject;
  std::string ask;   // what the customer writes
  std::string done;  // what the owner found and did
};

std::vector<Issue> faults(Project project, const std::string& language) {
  const bool da = language == "da";
  switch (project) {
    case Project::webshop:
      if (da) {
        return {{"Rabatkoden virker ikke", "Vores rabatkode FORÅR15 bliver afvist i kurven – kunderne får bare beskeden \"Ugyldig kode\". Vi sendte den ud i nyhedsbrevet i morges, så det er lidt træls.", "Koden var sat til kun at gælde til og med i går. Jeg har rettet slutdatoen, så den virker nu."},
                {"Fragt til Bornholm", "En kunde skriver, at fragten til Bornholm bliver beregnet til 0 kr. Det burde vel være 95 kr. ligesom til de andre øer?", "Bornholm manglede i fragtzonen for øer. Den er tilføjet, og prisen er nu 95 kr."},
                {"MobilePay hænger", "Flere kunder siger, at betalingen med MobilePay bare hænger, når de har trykket Godkend i appen. Ordren kommer ikke igennem hos os.", "MobilePay havde skiftet adresse til deres kvitteringer, og vores modul brugte den gamle. Det er opdateret, og jeg har testet med en rigtig betaling."},
                {"Ingen ordrebekræftelser", "Vi har ikke fået nogen ordrebekræftelser på mail siden i forgårs, men ordrerne ligger fint i systemet.", "Mailserveren afviste beskederne efter et skift af adgangskode. Den nye kode er sat ind, og de manglende bekræftelser er sendt."}};
      }
      return {{"Discount code not working", "The code SPRING15 we sent out in this morning's newsletter is rejected at checkout with \"Invalid code\". Quite a few people have already tried it.", "The code had been set to expire yesterday. I've moved the end date, and it works now."},
              {"Shipping to Northern Ireland", "A customer in Belfast was charged the EU shipping rate. Shouldn't Northern Ireland fall under the UK zone?", "Northern Ireland was missing from the UK shipping zone. It's added, and checkout shows the UK rate now."},
              {"Card payments failing", "Since about lunchtime card payments fail with a generic error. PayPal still works.", "The payment provider rotated their keys on their side. The new keys are in and I've tested a real payment."},
              {"Stock levels look wrong", "The shop says our bestseller is sold out, but we have 40 on the shelf and in the stock system.", "The nightly stock sync stopped after an update. It runs again, and the levels are right."}};
    case Project::booking:
      if (da) {
        return {{"Booking om søndagen", "Kunderne kan booke tider om søndagen, selv om vi har lukket. Vi har allerede fået tre bookinger til på søndag.", "Søndag var åbnet ved en fejl, da vi lagde de nye åbningstider ind. Den er lukket igen – de tre bookinger ligger der stadig, så dem skal I lige flytte."},
                {"Bekræftelsesmails kommer ikke", "Kunderne får ingen bekræftelse på mail, når de booker. Flere har ringet for at høre, om deres tid er registreret.", "Mailudsendelsen stod i kø efter en opdatering. Den kører igen, og de manglende bekræftelser er sendt."},
                {"Dobbelte SMS'er", "Vores kunder får påmindelses-SMS'en to gange. Det er lidt pinligt, og det koster jo også.", "Påmindelsen var sat op to steder efter sidste opdatering. Den ene er slået fra."},
                {"Forkerte tider i kalenderen", "Efter skiftet til sommertid viser kalenderen alle tider en time forkert.", "Tidszonen på serveren var sat forkert. Den er rettet, og alle tider passer nu – også de bookinger, der allerede var lavet."}};
      }
      return {{"Bookings on Sundays", "Customers can book slots on Sundays even though we're closed. Three people have already booked for this Sunday.", "Sunday was opened by mistake with the new opening hours. It's closed again; the three bookings are still there, so you'll need to move them."},
              {"No confirmation emails", "Customers don't receive a confirmation email after booking, and some have called to check.", "The mail queue had stalled after an update. It's running again and the missing confirmations have gone out."},
              {"Reminders sent twice", "Our customers get the reminder text message twice.", "The reminder was set up in two places after the last update. I've switched one off."},
              {"Times off by an hour", "Since the clocks changed, every slot in the calendar is shown an hour late.", "The server's time zone was wrong. It's fixed, and all times are correct, including bookings made before."}};
    case Project::website:
      break;
  }
  if (da) {
    return {{"Kontaktformularen", "Vi har ikke fået en eneste henvendelse gennem kontaktformularen i over en uge. Det plejer at være et par stykker om dagen, så jeg tror, den er gået i stykker.", "Formularen virkede, men mailene endte i jeres spamfilter. Jeg har sat afsenderen rigtigt op, så de kommer ind nu."},
            {"Menuen på iPad", "Menuen folder ikke ud på min iPad – man kan trykke, men der sker ingenting.", "Det var en fejl i den nye menu på touchskærme. Rettet og testet på iPad og iPhone."},
            {"Langsom forside", "Forsiden er blevet meget langsom, især på mobilen. Den er flere sekunder om at vise noget.", "Et par af de nye billeder på forsiden var over 8 MB hver. Jeg har komprimeret dem, og siden loader nu på under et sekund."},
            {"Åbningstider på Google", "Google viser stadig vores gamle åbningstider, selv om vi har rettet dem på hjemmesiden.", "Google læser åbningstiderne fra jeres virksomhedsprofil, ikke fra hjemmesiden. Jeg har rettet dem dér; det kan tage et par dage, før det slår igennem."}};
  }
  return {{"Contact form", "We haven't had a single enquiry through the contact form for over a week, which is very unusual for us.", "The form worked, but your mail server sorted the messages as spam. I've set up the sender records properly, so they land in your inbox again."},
          {"Menu on tablets", "The menu doesn't open on tablets – you can tap it, but nothing happens.", "It was a bug in the new menu on touch screens. Fixed and tested on iPad and Android."},
          {"Home page is slow", "The home page has become very slow, especially on phones.", "Two of the new header images were over 8 MB each. I've compressed them; the page loads in under a second now."},
          {"Broken links on the projects page", "Several links on the projects page lead to a \"page not found\".", "The links pointed at the old project addresses from before the move. I've added redirects, so old and new links both work."}};
}

std::vector<Issue> changes(Project project, const std::string& language) {
  const bool da = language == "da";
  switch (project) {
    case Project::webshop:
      if (da) {
        return {{"Nye varer til webshoppen", "Vi har fået tre nye varer hjem. Jeg har vedhæftet en liste med navne, priser og tekster. Kan I lægge dem op inden weekenden?", "De tre varer er lagt op og kan købes nu. Jeg har brugt billederne fra jeres fælles mappe."},
                {"Leveringstid", "Kan vi ændre den leveringstid, der står på alle varer, fra 1-2 til 2-4 hverdage? Fragtfirmaet er bagud.", "Leveringstiden er ændret på alle varer og i ordrebekræftelsen."},
                {"Banner om lukkedage", "Vi holder lukket i uge 16. Kan I sætte et banner øverst på siden, så kunderne ved, at der først sendes igen bagefter?", "Banneret er sat op og forsvinder af sig selv, når ugen er gået."}};
      }
      return {{"New products for the shop", "We have three new products in stock. I've attached a sheet with names, prices and descriptions. Could you add them before the weekend?", "The three products are live. I used the photos from your shared folder."},
              {"Delivery times", "Could we change the delivery time shown on every product from 1-2 to 2-4 working days? The courier is behind.", "The delivery time is updated on every product and in the order confirmation."},
              {"Holiday banner", "We're closed next week. Could you put a banner at the top of the shop so customers know orders ship after that?", "The banner is up and will disappear by itself when the week is over."}};
    case Project::booking:
      if (da) {
        return {{"Ny behandler i bookingen", "Vi får en ny kollega fra den 1. – Marie Juhl. Kan I oprette hende i bookingen med de samme behandlinger som Louise? Billede og tekst er vedhæftet.", "Marie er oprettet og kan bookes fra den 1. Billede og tekst er lagt op under medarbejdere."},
                {"Luk for booking i ferien", "Kan I lukke for booking i uge 29 og 30? Vi holder sommerferie.", "Uge 29 og 30 er lukket for booking, og der står en lille besked om ferien i kalenderen."},
                {"Afbudsfrist", "Vi vil gerne ændre afbudsfristen fra 12 til 24 timer. Kan det ændres både i bookingen og i bekræftelsesmailen?", "Fristen er nu 24 timer, både i bookingen, i bekræftelsen og i påmindelsen."}};
      }
      return {{"New staff member in the booking", "We have a new colleague starting on the 1st. Could you add her to the booking page with the same services as Louise? Photo and bio attached.", "She's set up and bookable from the 1st. Photo and bio are on the team page."},
              {"Close bookings for the holidays", "Could you close the booking page for the last two weeks of July?", "Those two weeks are closed, and the calendar shows a short holiday note."},
              {"Cancellation policy", "We'd like to change the cancellation deadline from 12 to 24 hours, in the booking and in the confirmation email.", "The deadline is 24 hours now, in the booking, the confirmation and the reminder."}};
    case Project::website:
      break;
  }
  if (da) {
    return {{"Ny prisliste", "Vi har lavet en ny prisliste, som gælder fra næste måned. Kan I lægge den op i stedet for den gamle? Den er vedhæftet.", "Den nye prisliste ligger på siden, og den gamle er fjernet."},
            {"Ny medarbejder på Om os", "Vi har fået en ny medarbejder, Thomas. Kan I tilføje ham under \"Om os\"? Billede og et par linjer om ham er vedhæftet.", "Thomas er tilføjet under \"Om os\"."},
            {"Påskeåbningstider", "Kan I opdatere åbningstiderne til påske? Vi har lukket skærtorsdag til 2. påskedag.", "Åbningstiderne er opdateret, og der står en lille note på forsiden."}};
  }
  return {{"New price list", "We have a new price list that applies from next month. Could you replace the old one on the site? It's attached.", "The new price list is on the site and the old one is gone."},
          {"New team member", "We've hired a new architect, Aoife. Could you add her to the team page? Photo and a short bio attached.", "Aoife is on the team page now."},
          {"Holiday opening hours", "Could you update our opening hours for the bank holiday weekend? We're closed Friday to Monday.", "The hours are updated, with a short note on the home page."}};
}

DemoAttachment requestFile(const Persona& customer, const Issue& issue) {
  const bool da = customer.language == "da";
  if (customer.project == Project::webshop) {
    return csvAttachment(da ? "nye-varer.csv" : "new-products.csv",
                         {{da ? "Navn" : "Name", da ? "Pris" : "Price", da ? "Tekst" : "Description"},
                          {da ? "Rugbrødsmix" : "Gift box", da ? "65,00" : "34.00", da ? "Vores klassiske rugbrød til at bage selv" : "Three coffees in a wooden box"},
                          {da ? "Surdejsstarter" : "Travel mug", da ? "49,00" : "18.50", da ? "Levende surdej i glas" : "Keeps coffee hot for six hours"},
                          {da ? "Kanelsnegle, 4 stk." : "Filter papers", da ? "80,00" : "6.00", da ? "Bagt samme morgen" : "100 unbleached papers"}});
  }
  return pdfAttachment(da ? "materiale.pdf" : "material.pdf", issue.subject,
                       {customer.organisation, issue.ask});
}

void faultReport(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto issue = random.pick(faults(customer.project, language));
  const auto& owner = mailbox.cast().owner;
  const bool urgent = random.chance(50);
  auto ask = issue.ask;
  if (urgent) {
    ask += inLanguage(language, " Kan I kigge på det hurtigst muligt? Det koster os kunder.",
                      " Could you look at it as soon as possible? It is costing us customers.");
  } else {
    ask += inLanguage(language, " Kan I tage et kig på det, når I har tid?", " Could you have a look when you get a chance?");
  }
  thread.open(customer.address(), {owner.address()}, issue.subject,
              letter(random, language, owner.first(), ask, customer.first()), language);
  if (!thread.canWait(urgent ? 0.6 : 3)) return;
  thread.reply(owner.address(), urgent ? 0.6 : 3,
               inLanguage(language, "Hej " + customer.first() + "\n\nTak for beskeden – jeg kigger på det nu og vender tilbage, så snart jeg ved mere.\n\n",
                          "Hi " + customer.first() + ",\n\nThanks for letting me know – I'm looking into it now and will get back to you shortly.\n\n") +
                   ownerSignature(mailbox, language),
               language);
  if (!thread.canWait(random.between(2, 20))) return;
  thread.reply(owner.address(), random.between(2, 20),
               inLanguage(language, "Hej igen\n\n", "Hi again,\n\n") + issue.done +
                   inLanguage(language, " Sig endelig til, hvis I ser noget mærkeligt.\n\n", " Let me know if you see anything odd.\n\n") +
                   ownerSignature(mailbox, language),
               language);
  if (!thread.canWait(random.between(1, 6))) return;
  thread.reply(customer.address(), random.between(1, 6),
               random.pick({inLanguage(language, "Super, tusind tak for den hurtige hjælp!", "Brilliant, thanks for the quick help!"),
                            inLanguage(language, "Det virker nu. Tak!", "Works now – thank you!"),
                            inLanguage(language, "Perfekt, tak for hjælpen.", "Perfect, thanks a lot.")}) +
                   "\n\n" + customer.first(),
               language);
}

void changeRequest(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto issue = random.pick(changes(customer.project, language));
  const auto& owner = mailbox.cast().owner;
  auto& first = thread.open(customer.address(), {owner.address()}, issue.subject,
                            letter(random, language, owner.first(), issue.ask, customer.first()), language);
  if (issue.ask.find(inLanguage(language, "vedhæftet", "attached")) != std::string::npos) {
    first.attachments.push_back(requestFile(customer, issue));
  }
  const auto wait = random.between(4, 30);
  if (!thread.canWait(wait)) return;
  thread.reply(owner.address(), wait,
               inLanguage(language, "Hej " + customer.first() + "\n\n", "Hi " + customer.first() + ",\n\n") + issue.done +
                   "\n\n" + ownerSignature(mailbox, language),
               language);
  if (random.chance(50) && thread.canWait(3)) {
    thread.reply(customer.address(), 3,
                 random.pick({inLanguage(language, "Tak! Det ser rigtig fint ud.", "Thanks! Looks great."),
                              inLanguage(language, "Dejligt, tak.", "Lovely, thank you.")}) + "\n\n" + customer.first(),
                 language);
  }
}

void accessProblem(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto ask = inLanguage(
      language,
      random.pick({"Jeg kan ikke logge ind i administrationen af " + projectName(customer) + " længere. Den siger, at min adgangskode er forkert, men jeg har ikke ændret den. Kan du nulstille den?",
                   "Vi har fået en ny medarbejder, der skal kunne rette i " + projectName(customer) + ". Kan du oprette en bruger til hende? Hun hedder Nanna og har mailen nanna@" + customer.site + "."}),
      random.pick({"I can't log in to the admin of " + projectName(customer) + " any more. It says my password is wrong, but I haven't changed it. Could you reset it?",
                   "A new colleague needs to edit " + projectName(customer) + ". Could you create a user for her? Her name is Nina and her email is nina@" + customer.site + "."}));
  thread.open(customer.address(), {owner.address()}, inLanguage(language, "Login til administrationen", "Admin login"),
              letter(random, language, owner.first(), ask, customer.first()), language);
  if (!thread.canWait(2)) return;
  thread.reply(owner.address(), 2,
               inLanguage(language, "Hej " + customer.first() + "\n\nDer er sendt et link til at vælge en ny adgangskode. Linket virker i 24 timer.\n\n",
                          "Hi " + customer.first() + ",\n\nA link to set a new password is on its way. It works for 24 hours.\n\n") +
                   ownerSignature(mailbox, language),
               language);
}

void deadlineCheck(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto launch = thread.timeAfter(24 * random.between(6, 12));
  const auto day = dayText(launch, language);
  const auto ask = inLanguage(language,
                              "Vi har sat lanceringen af den nye version af " + projectName(customer) + " til " + day +
                                  ". Når vi at være klar til det, eller skal vi rykke den? Vi mangler selv stadig et par tekster.",
                              "We've planned the launch of the new " + projectName(customer).substr(4) + " for " + day +
                                  ". Are we on track for that, or should we move it? We still owe you a few texts.");
  thread.open(customer.address(), {owner.address()}, inLanguage(language, "Lancering " + day, "Launch on " + day),
              letter(random, language, owner.first(), ask, customer.first()), language);
  if (!thread.canWait(5)) return;
  thread.reply(owner.address(), 5,
               inLanguage(language,
                          "Hej " + customer.first() + "\n\nVi er klar til " + day + ", hvis vi har de sidste tekster senest tre dage før. Jeg sætter en testside op, så I kan se det hele på forhånd.\n\n",
                          "Hi " + customer.first() + ",\n\nWe're on track for " + day + " if we have the last texts three days before. I'll set up a preview so you can see everything beforehand.\n\n") +
                   ownerSignature(mailbox, language),
               language);
}

void renewalQuestion(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto ask = inLanguage(language,
                              "Vi har fået en mail om, at domænet " + customer.site + " udløber om en måned. Skal vi selv gøre noget, eller klarer I det?",
                              "We received an email saying that " + customer.site + " expires next month. Do we need to do anything, or do you take care of it?");
  thread.open(customer.address(), {owner.address()}, inLanguage(language, "Domænet udløber?", "Domain expiring?"),
              letter(random, language, owner.first(), ask, customer.first()), language);
  if (!thread.canWait(6)) return;
  thread.reply(owner.address(), 6,
               inLanguage(language,
                          "Hej " + customer.first() + "\n\nDet klarer vi – domænet fornyes automatisk sammen med hostingen, og det står på jeres næste faktura. I skal ikke gøre noget.\n\n",
                          "Hi " + customer.first() + ",\n\nWe take care of it – the domain renews automatically with the hosting and shows up on your next invoice. Nothing to do on your side.\n\n") +
                   ownerSignature(mailbox, language),
               language);
}

}  // namespace

void writeCustomerSupport(MailboxBuilder& mailbox, const Persona& customer, int scenario, int daysAgo) {
  switch (scenario) {
    case 0: faultReport(mailbox, customer, daysAgo); break;
    case 1: changeRequest(mailbox, customer, daysAgo); break;
    case 2: accessProblem(mailbox, customer, daysAgo); break;
    case 3: deadlineCheck(mailbox, customer, daysAgo); break;
    default: renewalQuestion(mailbox, customer, daysAgo); break;
  }
}

}  // namespace norva::demo
