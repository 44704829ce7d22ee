#include <vector>

#include "demo/mailbox_attachments.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// Mail inside the studio: reviews, status, holidays, lunch, server work, sick days, sketches.
namespace norva::demo {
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
  const auto& sara = colleague(mailbox, "designer");
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto weeks = random.pick({"uge 28-30", "uge 29-31", "de to første uger af juli"});
  thread.open(
      sara.address(), {owner.address()}, "Ferie til sommer",
      "Hej " + owner.first() + "\n\nKan du godkende, at jeg holder ferie i " + weeks +
          "? Jeg har talt med Mette, og designet til Fjordhuset er færdigt inden.\n\nKh Sara",
      "da");
  if (thread.canWait(5))
    thread.reply(owner.address(), 5, "Godkendt – god fornøjelse!\n\n" + owner.first(), "da");
}

void serverWork(MailboxBuilder& mailbox, int daysAgo) {
  const auto& lukas = colleague(mailbox, "developer");
  auto thread = mailbox.thread(DemoKind::colleague, "en", daysAgo);
  const auto& owner = mailbox.cast().owner;
  thread.open(lukas.address(), {owner.address()}, "Server update tonight",
              "Hi " + owner.first() +
                  ",\n\nI'd like to update the hosting server tonight at 22:00. The customer sites "
                  "may be down for about ten minutes. "
                  "Any objections? Otherwise I'll go ahead and send you a short note when it's "
                  "done.\n\nLukas",
              "en");
  if (!thread.canWait(1.5)) return;
  thread.reply(owner.address(), 1.5, "Go ahead, thanks for taking care of it.\n\n" + owner.first(),
               "en");
  if (thread.canWait(12)) {
    auto& done = thread.reply(
        lukas.address(), 12,
        "Done – all sites were back up after six minutes. The log is attached.\n\nLukas", "en");
    done.attachments.push_back(textAttachment(
        "server-update.log",
        "22:00:04 backup started\n22:03:41 backup finished (12 sites, 4.2 GB)\n"
        "22:04:02 37 packages updated\n22:05:55 web server restarted\n"
        "22:06:10 12 of 12 sites answer 200 OK\n"));
  }
}

void lunch(MailboxBuilder& mailbox, int daysAgo) {
  const auto& mette = colleague(mailbox, "projektleder");
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  thread.open(mette.address(), {owner.address()}, "Fredagsfrokost",
              "Hej " + owner.first() +
                  "\n\nSkal vi bestille smørrebrød til fredagsfrokosten igen? Jeg samler "
                  "bestillinger til torsdag kl. 12 – hvad vil du have?\n\nMette",
              "da");
  if (thread.canWait(2)) {
    thread.reply(owner.address(), 2,
                 random.pick({"Ja tak! Et med æg og rejer og et med kartoffel.",
                              "Gerne – bare et med laks og et med hønsesalat til mig."}) +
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
    thread.reply(
        owner.address(), 4,
        "Jeg kan bedst lide den lyse. Den mørke er flot, men den passer ikke til deres logo.\n\n" +
            owner.first(),
        "da");
  }
}

void sickDay(MailboxBuilder& mailbox, int daysAgo) {
  const auto& jonas = colleague(mailbox, "udvikler");
  auto thread = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  const auto& owner = mailbox.cast().owner;
  thread.open(jonas.address(), {owner.address()}, "Syg i dag",
              "Hej " + owner.first() +
                  "\n\nJeg er desværre syg i dag. Bare til info: jeg har flyttet mødet med Camilla "
                  "til i morgen, og der er ikke andet, der haster.\n\nJonas",
              "da");
  if (thread.canWait(1)) thread.reply(owner.address(), 1, "God bedring!\n\n" + owner.first(), "da");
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

}  // namespace norva::demo
