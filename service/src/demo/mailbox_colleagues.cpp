#include <vector>

#include "demo/mailbox_attachments.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// Mail inside the studio: reviews, status, holidays, lunch, server work, sick days, sketches.
namespace norva::demo::mailbox {
namespace {

const Persona& colleague(const MailboxBuilder& mailbox, const std::string& role) {
  for (const auto& person : mailbox.cast().colleagues) {
    if (person.role == role) return person;
  }
  return mailbox.cast().colleagues.front();
}

std::string customerName(DemoRandom& random, const MailboxBuilder& mailbox) {
  return random.pick(mailbox.cast().customers).organisation;
}

void review(MailboxBuilder& mailbox, int daysAgo) {
  const auto& jonas = colleague(mailbox, "udvikler");
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto customer = customerName(random, mailbox);
  thread.open(jonas.address(), {owner.address()}, "Review: ny checkout til " + customer,
              "Hej " + owner.first() + "\n\nJeg har lavet den nye checkout til " + customer +
                  " færdig og lagt den på testserveren. Har du tid til at kigge den igennem i dag? "
                  "Jeg vil gerne sætte den live i morgen tidlig.\n\n" +
                  random.pick({"/Jonas", "Jonas", "Mvh Jonas"}),
              "da");
  if (!thread.canWait(3)) return;
  thread.reply(owner.address(), 3,
               random.pick({"Ser rigtig fint ud! Kun én ting: knappen \"Til betaling\" forsvinder "
                            "under tastaturet på små telefoner. Ellers kør.",
                            "Jeg har klikket det hele igennem – det virker. Sæt den bare live."}) +
                   "\n\n" + owner.first(),
               "da");
  if (thread.canWait(2))
    thread.reply(jonas.address(), 2,
                 "Godt set, det er rettet. Den går live i morgen kl. 8.\n\nJonas", "da");
}

void weeklyStatus(MailboxBuilder& mailbox, int daysAgo) {
  const auto& mette = colleague(mailbox, "projektleder");
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  std::vector<MailAddress> team;
  for (const auto& person : mailbox.cast().colleagues) {
    if (person.email != mette.email) team.push_back(person.address());
  }
  auto& status = thread.open(mette.address(), {owner.address()}, "Ugestatus på projekterne",
                             "Hej alle\n\nTil orientering: her er ugens status. Kort fortalt er vi "
                             "på sporet med alt undtagen " +
                                 customerName(random, mailbox) +
                                 ", hvor vi stadig venter på tekster fra kunden. Det fulde "
                                 "overblik er vedhæftet.\n\nGod weekend!\nMette",
                             "da");
  status.cc = team;
  std::vector<std::vector<std::string>> rows{{"Kunde", "Opgave", "Status", "Ansvarlig"}};
  for (const auto& customer : mailbox.cast().customers) {
    if (random.chance(45)) {
      rows.push_back({customer.organisation, projectName(customer),
                      random.pick({"I gang", "Venter på kunde", "Test", "Færdig"}),
                      random.pick({"Jonas", "Sara", "Lukas", "Mette"})});
    }
  }
  status.attachments.push_back(csvAttachment("ugestatus.csv", rows));
}

void holiday(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto& person = random.pick(mailbox.cast().colleagues);
  const auto weeks = random.pick({"28-30", "29-31", "30-32"});
  if (person.language == "en") {
    thread.open(person.address(), {owner.address()}, "Summer holiday",
                "Hi " + owner.first() + ",\n\nCould you approve my holiday in weeks " + weeks +
                    "? The server move will be done before I leave, and Jonas knows the setup."
                    "\n\nThanks,\n" +
                    person.first(),
                "en");
    if (thread.canWait(5)) {
      thread.reply(owner.address(), 5, "Approved – enjoy!\n\n" + owner.first(), "en");
    }
    return;
  }
  thread.open(person.address(), {owner.address()},
              random.pick({"Ferie til sommer", "Sommerferie", "Ferieønsker"}),
              "Hej " + owner.first() + "\n\nKan du godkende, at jeg holder ferie i uge " + weeks +
                  "? " +
                  random.pick({"Jeg har talt med Mette, og mine opgaver er afleveret inden.",
                               "Jonas har lovet at tage mine kunder imens.",
                               "Jeg når at blive færdig med de to projekter, jeg har nu."}) +
                  "\n\nKh " + person.first(),
              "da");
  if (thread.canWait(5)) {
    thread.reply(owner.address(), 5,
                 random.pick({"Godkendt – god fornøjelse!", "Det er helt fint. God sommer!"}) +
                     "\n\n" + owner.first(),
                 "da");
  }
}

struct ServerTask {
  std::string subject;
  std::string plan;
  std::string done;
  std::string log;
};

void serverWork(MailboxBuilder& mailbox, int daysAgo) {
  const auto& lukas = colleague(mailbox, "developer");
  auto thread = mailbox.thread(DemoKind::colleague, "en", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const std::vector<ServerTask> tasks{
      {"Server update tonight",
       "I'd like to update the hosting server tonight at 22:00. The customer sites may be down for "
       "about ten minutes.",
       "Done – all sites were back up after six minutes. The log is attached.",
       "22:00:04 backup started\n22:03:41 backup finished (12 sites, 4.2 GB)\n"
       "22:04:02 37 packages updated\n22:05:55 web server restarted\n"
       "22:06:10 12 of 12 sites answer 200 OK\n"},
      {"PHP upgrade on Thursday",
       "I'd like to move the shared server to the new PHP version on Thursday evening. I've tested "
       "every site on the staging copy; two old plugins needed updates, which I've done.",
       "The upgrade went fine. Every site answers normally; the log is attached.",
       "21:30:12 staging checks passed (12 sites)\n21:41:05 PHP switched\n"
       "21:42:30 caches cleared\n21:44:10 12 of 12 sites answer 200 OK\n"},
      {"Backups to new storage",
       "I'd like to move our nightly backups to the new storage tonight. Nothing changes for the "
       "customers, but the first run will take a bit longer.",
       "The first backup to the new storage finished without errors. The log is attached.",
       "01:00:00 backup started\n02:12:48 12 sites copied (4.3 GB)\n"
       "02:14:02 restore test of one site passed\n"}};
  const auto& task = tasks[static_cast<std::size_t>(random.below(3))];
  thread.open(lukas.address(), {owner.address()}, task.subject,
              "Hi " + owner.first() + ",\n\n" + task.plan +
                  " Any objections? Otherwise I'll go ahead and send you a short note when it's "
                  "done.\n\nLukas",
              "en");
  if (!thread.canWait(1.5)) return;
  thread.reply(owner.address(), 1.5,
               random.pick({"Go ahead, thanks for taking care of it.", "Sounds good – go ahead."}) +
                   "\n\n" + owner.first(),
               "en");
  if (thread.canWait(12)) {
    auto& done = thread.reply(lukas.address(), 12, task.done + "\n\nLukas", "en");
    done.attachments.push_back(textAttachment("server-work.log", task.log));
  }
}

void lunch(MailboxBuilder& mailbox, int daysAgo) {
  const auto& mette = colleague(mailbox, "projektleder");
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  thread.open(mette.address(), {owner.address()},
              random.pick({"Fredagsfrokost", "Smørrebrød fredag", "Frokost på fredag?"}),
              "Hej " + owner.first() + "\n\n" +
                  random.pick({"Skal vi bestille smørrebrød til fredagsfrokosten igen? Jeg samler "
                               "bestillinger til torsdag kl. 12 – hvad vil du have?",
                               "Jeg bestiller fra bageren på hjørnet til fredag. Vil du have det "
                               "sædvanlige, eller skal det være noget andet denne gang?",
                               "Vi prøver det nye sted på Istedgade til fredagsfrokosten. Hvad "
                               "skal jeg bestille til dig?"}) +
                  "\n\nMette",
              "da");
  if (thread.canWait(2)) {
    thread.reply(owner.address(), 2,
                 random.pick({"Ja tak! Et med æg og rejer og et med kartoffel.",
                              "Gerne – bare et med laks og et med hønsesalat til mig.",
                              "Det sædvanlige, tak. Og kaffe!"}) +
                     "\n\n" + owner.first(),
                 "da");
  }
}

void handOver(MailboxBuilder& mailbox, int daysAgo) {
  const auto& jonas = colleague(mailbox, "udvikler");
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto& customer = random.pick(mailbox.cast().customers);
  thread.open(owner.address(), {jonas.address()}, "Kan du tage " + customer.organisation + "?",
              "Hej Jonas\n\n" + customer.first() + " fra " + customer.organisation +
                  " vil gerne have hjælp til " + projectName(customer) +
                  " i næste uge, og jeg er på kursus. Kan du tage den? Jeg har lagt noterne i den "
                  "fælles mappe.\n\n" +
                  owner.first(),
              "da");
  if (thread.canWait(1))
    thread.reply(
        jonas.address(), 1,
        "Klart, jeg tager den. Jeg skriver til " + customer.first() + " i morgen.\n\nJonas", "da");
}

void sketches(MailboxBuilder& mailbox, int daysAgo) {
  const auto& sara = colleague(mailbox, "designer");
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto& customer = random.pick(mailbox.cast().customers);
  auto& first = thread.open(
      sara.address(), {owner.address()}, "Skitser til " + customer.organisation,
      "Hej " + owner.first() + "\n\nHer er mine første skitser til " + customer.organisation +
          ". Hvad synes du om farverne? Jeg er i tvivl om, om den mørke version bliver for "
          "tung.\n\nSara",
      "da");
  first.attachments.push_back(pdfAttachment(
      "skitser-" + customer.site + ".pdf", "Skitser: " + customer.organisation,
      {"Version 1: lys baggrund, mørk tekst", "Version 2: mørk baggrund, lyse overskrifter"}));
  if (thread.canWait(4)) {
    thread.reply(owner.address(), 4,
                 random.pick({"Jeg kan bedst lide den lyse. Den mørke er flot, men den passer ikke "
                              "til deres logo.",
                              "Den mørke! Den er modig, og jeg tror, de bliver glade for den.",
                              "Begge er gode. Send dem begge to, men anbefal den lyse."}) +
                     "\n\n" + owner.first(),
                 "da");
  }
}

void sickDay(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto& person = mailbox.cast().colleagues[static_cast<std::size_t>(random.below(3))];
  const auto& customer = random.pick(mailbox.cast().customers);
  const std::vector<std::pair<std::string, std::string>> notes{
      {"Syg i dag", "Jeg er desværre syg i dag. Bare til info: jeg har flyttet mødet med " +
                        customer.first() + " til i morgen, og der er ikke andet, der haster."},
      {"Hjemme med syg datter",
       "Min datter er syg, så jeg arbejder hjemmefra i dag og er lidt svær at fange før kl. 13. "
       "Jeg tjekker mail ind imellem."},
      {"Tandlæge i formiddag",
       "Jeg er hos tandlægen i formiddag og er på kontoret ved 12-tiden. Til orientering har " +
           customer.first() + " fået besked."}};
  const auto noteIndex = random.below(3);
  const auto& note = notes[static_cast<std::size_t>(noteIndex)];
  thread.open(person.address(), {owner.address()}, note.first,
              "Hej " + owner.first() + "\n\n" + note.second + "\n\n" + person.first(), "da");
  if (thread.canWait(1)) {
    thread.reply(
        owner.address(), 1,
        std::vector<std::string>{"God bedring!", "Tak for besked – god bedring til hende.",
                                 "Helt fint – vi ses."}[static_cast<std::size_t>(noteIndex)] +
            "\n\n" + owner.first(),
        "da");
  }
}

}  // namespace

void writeColleagueThread(MailboxBuilder& mailbox, int scenario, int daysAgo) {
  switch (scenario % kColleagueScenarios) {
    case 0:
      review(mailbox, daysAgo);
      break;
    case 1:
      weeklyStatus(mailbox, daysAgo);
      break;
    case 2:
      holiday(mailbox, daysAgo);
      break;
    case 3:
      serverWork(mailbox, daysAgo);
      break;
    case 4:
      lunch(mailbox, daysAgo);
      break;
    case 5:
      handOver(mailbox, daysAgo);
      break;
    case 6:
      sketches(mailbox, daysAgo);
      break;
    default:
      sickDay(mailbox, daysAgo);
      break;
  }
}

}  // namespace norva::demo::mailbox
