#include <vector>

#include "demo/mailbox_attachments.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// Invoices and reminders from the studio's suppliers: hosting, bookkeeping, a freelancer, a photo
// service, office supplies, a photographer.
namespace norva::demo::mailbox {
namespace {

using std::chrono::hours;

struct Line {
  std::string text;
  long long cents;
};

// The invoice as a PDF and as the lines of the mail body.
DemoAttachment invoicePdf(const std::string& filename, const std::string& title,
                          const std::string& issuer, const std::vector<Line>& lines,
                          const std::string& language, bool vat) {
  std::vector<std::string> text{issuer};
  long long total = 0;
  for (const auto& line : lines) {
    text.push_back(
        line.text + ": " +
        (language == "da" ? danishAmount(line.cents) : "EUR " + englishAmount(line.cents)));
    total += line.cents;
  }
  if (vat) {
    text.push_back(
        inLanguage(language, "Moms 25 %: ", "VAT 25%: ") +
        (language == "da" ? danishAmount(total / 4) : "EUR " + englishAmount(total / 4)));
    total += total / 4;
  }
  text.push_back(inLanguage(language, "I alt: ", "Total: ") +
                 (language == "da" ? danishAmount(total) : "EUR " + englishAmount(total)));
  return pdfAttachment(filename, title, text);
}

long long totalOf(const std::vector<Line>& lines, bool vat) {
  long long total = 0;
  for (const auto& line : lines) total += line.cents;
  return vat ? total + total / 4 : total;
}

void hosting(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.threadAt(DemoKind::invoice, "da", daysAgo, 6 * 60 + 12);
  auto& random = thread.random();
  const auto number = std::to_string(yearOf(thread.timeAfter(0)) * 1000 + random.between(400, 999));
  const std::vector<Line> lines{{"Hosting Business, 12 websites", 148000},
                                {"Domæner (4 fornyelser)", 34000},
                                {"Backup Plus", 12500}};
  const auto due = thread.timeAfter(24 * 14);
  const auto total = danishAmount(totalOf(lines, true));
  const auto text = "Kære kunde\n\nHermed faktura nr. " + number +
                    " fra Nordhost A/S.\n\nHosting Business, 12 websites: " + danishAmount(148000) +
                    "\nDomæner (4 fornyelser): " + danishAmount(34000) +
                    "\nBackup Plus: " + danishAmount(12500) + "\nI alt inkl. moms: " + total +
                    "\n\nForfaldsdato: " + dateText(due, "da") +
                    "\nBeløbet trækkes automatisk via Betalingsservice.\n\nMed venlig "
                    "hilsen\nNordhost A/S · Vesterbrogade 112 · 1620 København V";
  auto& message =
      thread.openAtStart({"Nordhost", "faktura@nordhost.dk"}, {mailbox.cast().owner.address()},
                         "Faktura " + number + " fra Nordhost A/S", text, htmlFromText(text));
  message.attachments.push_back(invoicePdf("faktura-" + number + ".pdf", "Faktura " + number,
                                           "Nordhost A/S", lines, "da", true));
}

void bookkeeping(MailboxBuilder& mailbox, int daysAgo) {
  const auto& birgitte = mailbox.cast().suppliers[0];
  auto thread = mailbox.thread(DemoKind::invoice, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto number =
      std::to_string(yearOf(thread.timeAfter(0))) + "-" + std::to_string(random.between(30, 90));
  const std::vector<Line> lines{{"Bogføring og momsafstemning", 280000},
                                {"Lønkørsel, 4 medarbejdere", 60000}};
  const auto due = thread.timeAfter(24 * 8);
  auto& invoice = thread.open(
      birgitte.address(), {owner.address()}, "Faktura " + number + " – bogføring",
      "Hej " + owner.first() + "\n\nHer er fakturaen for bogføringen i sidste måned. Faktura nr. " +
          number + " på " + danishAmount(totalOf(lines, true)) + " inkl. moms, betales senest " +
          dateText(due, "da") +
          ".\n\nJeg mangler i øvrigt stadig bilag for to betalinger til Adobe. Kan du sende dem, "
          "når du får tid?\n\nVh Birgitte\nRegnskabsstuen",
      "da");
  invoice.attachments.push_back(invoicePdf("faktura-" + number + ".pdf", "Faktura " + number,
                                           "Regnskabsstuen v/ Birgitte Holst", lines, "da", true));
  if (!thread.canWait(20)) return;
  auto& answer = thread.reply(owner.address(), 20,
                              "Hej Birgitte\n\nHer er de to bilag. Fakturaen er betalt.\n\n" +
                                  ownerSignature(mailbox, "da"),
                              "da");
  answer.attachments.push_back(
      pdfAttachment("adobe-kvitteringer.pdf", "Adobe Creative Cloud – kvitteringer",
                    {"Kvittering 1: Creative Cloud, team", "Kvittering 2: Creative Cloud, team"}));
}

void freelancer(MailboxBuilder& mailbox, int daysAgo) {
  const auto& oliver = mailbox.cast().suppliers[1];
  auto thread = mailbox.thread(DemoKind::invoice, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto& customer = random.pick(mailbox.cast().customers);
  const auto hoursWorked = random.between(12, 30);
  const std::vector<Line> lines{{"Udvikling, " + customer.organisation + ", " +
                                     std::to_string(hoursWorked) + " timer á 650 kr.",
                                 hoursWorked * 65000LL}};
  const auto number = std::to_string(random.between(140, 190));
  auto& invoice = thread.open(
      oliver.address(), {owner.address()}, "Faktura " + number + " – " + customer.organisation,
      "Hej " + owner.first() + "\n\nVedhæftet faktura nr. " + number + " for mine timer på " +
          customer.organisation + ": " + std::to_string(hoursWorked) + " timer, i alt " +
          danishAmount(totalOf(lines, true)) +
          " inkl. moms. Timesedlen ligger i den fælles mappe.\n\nBetalingsbetingelser: netto 14 "
          "dage.\n\nHilsen Oliver",
      "da");
  invoice.attachments.push_back(invoicePdf("faktura-" + number + "-brandt.pdf", "Faktura " + number,
                                           "Brandt Development", lines, "da", true));
  if (thread.canWait(30))
    thread.reply(owner.address(), 30, "Tak Oliver, den er betalt.\n\n" + owner.first(), "da");
}

void stockPhotos(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.threadAt(DemoKind::invoice, "en", daysAgo, 3 * 60 + 40);
  auto& random = thread.random();
  const auto number = "INV-" + std::to_string(random.between(40000, 49999));
  const std::vector<Line> lines{{"Team plan, 5 seats", 4500}, {"Extended licence credits", 2000}};
  const auto due = thread.timeAfter(24 * 10);
  const auto text =
      "Hi there,\n\nThanks for using Stockframe. Your invoice " + number +
      " is ready.\n\nTeam plan, 5 seats: EUR " + englishAmount(4500) +
      "\nExtended licence credits: EUR " + englishAmount(2000) + "\nTotal: EUR " +
      englishAmount(6500) + "\n\nDue date: " + dateText(due, "en") +
      ". We'll charge the card on file.\n\nStockframe Ltd · 21 Market Street · Dublin";
  auto& message = thread.openAtStart({"Stockframe Billing", "billing@stockframe.io"},
                                     {mailbox.cast().owner.address()},
                                     "Your Stockframe invoice " + number, text, htmlFromText(text));
  message.attachments.push_back(
      invoicePdf(number + ".pdf", "Invoice " + number, "Stockframe Ltd", lines, "en", false));
}

void officeSupplies(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.threadAt(DemoKind::invoice, "da", daysAgo, 9 * 60 + 5);
  auto& random = thread.random();
  const auto order = std::to_string(random.between(88000, 89999));
  const std::vector<Line> lines{{"Printerpapir A4, 5 pakker", 24500},
                                {"Kaffebønner, 4 kg", 71600},
                                {"Post-it, blandede farver", 8900}};
  const auto due = thread.timeAfter(24 * 30);
  const auto text = "Tak for din ordre hos Kontorland.\n\nFaktura for ordre " + order +
                    "\nPrinterpapir A4, 5 pakker: " + danishAmount(24500) +
                    "\nKaffebønner, 4 kg: " + danishAmount(71600) +
                    "\nPost-it, blandede farver: " + danishAmount(8900) +
                    "\nI alt inkl. moms: " + danishAmount(totalOf(lines, true)) +
                    "\n\nBetales senest " + dateText(due, "da") +
                    " til konto 5301 0245678.\n\nKontorland ApS · Kundeservice 70 20 30 40";
  auto& message =
      thread.openAtStart({"Kontorland", "ordre@kontorland.dk"}, {mailbox.cast().owner.address()},
                         "Faktura for ordre " + order, text, htmlFromText(text));
  message.attachments.push_back(invoicePdf("faktura-ordre-" + order + ".pdf",
                                           "Faktura, ordre " + order, "Kontorland ApS", lines, "da",
                                           true));
}

void photographerReminder(MailboxBuilder& mailbox, int daysAgo) {
  const auto& hannah = mailbox.cast().suppliers[2];
  auto thread = mailbox.thread(DemoKind::invoice, "da", daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto number =
      std::to_string(yearOf(thread.timeAfter(0))) + "-" + std::to_string(random.between(110, 130));
  const auto dueDate = thread.timeAfter(-24 * random.between(5, 12));
  thread.open(
      hannah.address(), {owner.address()}, "Rykker: faktura " + number,
      "Hej " + owner.first() + "\n\nJeg kan se, at faktura " + number + " på " +
          danishAmount(437500) +
          " for fotograferingen hos Lund Arkitekter endnu ikke er betalt. Den forfaldt " +
          dateText(dueDate, "da") +
          ". Vil du se på det? Den er vedhæftet igen.\n\nVenlig hilsen\nHannah Weiss\nPixel Foto",
      "da");
  thread.last().attachments.push_back(
      invoicePdf("faktura-" + number + ".pdf", "Faktura " + number, "Pixel Foto v/ Hannah Weiss",
                 {{"Fotografering, 1 dag inkl. redigering", 350000}}, "da", true));
  if (thread.canWait(3)) {
    thread.reply(owner.address(), 3,
                 "Hej Hannah\n\nUndskyld – den var gledet igennem. Den er betalt i dag.\n\n" +
                     ownerSignature(mailbox, "da"),
                 "da");
  }
}

}  // namespace

void writeSupplierInvoice(MailboxBuilder& mailbox, int supplier, int daysAgo) {
  switch (supplier % kSupplierInvoices) {
    case 0:
      hosting(mailbox, daysAgo);
      break;
    case 1:
      bookkeeping(mailbox, daysAgo);
      break;
    case 2:
      freelancer(mailbox, daysAgo);
      break;
    case 3:
      stockPhotos(mailbox, daysAgo);
      break;
    case 4:
      officeSupplies(mailbox, daysAgo);
      break;
    default:
      photographerReminder(mailbox, daysAgo);
      break;
  }
}

}  // namespace norva::demo::mailbox
