#include <vector>

#include "demo/mailbox_attachments.h"
#include "demo/mailbox_customer_exchanges.h"
#include "demo/mailbox_customer_issues.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// Support conversations with customers: something broke, something must change, someone cannot
// log in, a deadline is near, a renewal notice worries them.
namespace norva::demo::mailbox {
namespace {

DemoAttachment requestFile(const Persona& customer, const Issue& issue) {
  const bool da = customer.language == "da";
  if (customer.project == Project::webshop) {
    return csvAttachment(
        da ? "nye-varer.csv" : "new-products.csv",
        {{da ? "Navn" : "Name", da ? "Pris" : "Price", da ? "Tekst" : "Description"},
         {da ? "Rugbrødsmix" : "Gift box", da ? "65,00" : "34.00",
          da ? "Vores klassiske rugbrød til at bage selv" : "Three coffees in a wooden box"},
         {da ? "Surdejsstarter" : "Travel mug", da ? "49,00" : "18.50",
          da ? "Levende surdej i glas" : "Keeps coffee hot for six hours"},
         {da ? "Kanelsnegle, 4 stk." : "Filter papers", da ? "80,00" : "6.00",
          da ? "Bagt samme morgen" : "100 unbleached papers"}});
  }
  return pdfAttachment(da ? "materiale.pdf" : "material.pdf", issue.subject,
                       {customer.organisation, issue.ask});
}

void faultReport(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  // The owner may hand the fault to the developer; that conversation is numbered either way.
  auto handOver = mailbox.thread(DemoKind::colleague, "da", daysAgo);
  auto& random = thread.random();
  const auto issue = random.pick(faults(customer.project, language));
  const auto& owner = mailbox.cast().owner;
  const bool urgent = random.chance(50);
  auto ask = issue.ask;
  if (urgent) {
    ask += inLanguage(language, " Kan I kigge på det hurtigst muligt? Det koster os kunder.",
                      " Could you look at it as soon as possible? It is costing us customers.");
  } else {
    ask += inLanguage(language, " Kan I tage et kig på det, når I har tid?",
                      " Could you have a look when you get a chance?");
  }
  const auto report =
      thread.open(customer.address(), {owner.address()}, issue.subject,
                  letter(random, language, owner.first(), ask, customer.first()), language);
  const auto acknowledge = urgent ? 0.6 : 3.0;
  if (!thread.canWait(acknowledge)) return;
  thread.reply(
      owner.address(), acknowledge,
      inLanguage(language, "Hej " + customer.first() + "\n\n", "Hi " + customer.first() + ",\n\n") +
          inLanguage(language,
                     random.pick({"Tak for beskeden – jeg kigger på det nu og vender "
                                  "tilbage, så snart jeg ved mere.",
                                  "Det lyder ikke rart. Vi går i gang med det samme.",
                                  "Tak fordi du siger til. Jeg undersøger det og "
                                  "skriver, når det er løst."}),
                     random.pick({"Thanks for letting me know – I'm looking into it now "
                                  "and will get back to you shortly.",
                                  "Sorry about that – we're on it right away.",
                                  "Thanks for flagging it. I'll investigate and let you "
                                  "know when it's fixed."})) +
          "\n\n" + ownerSignature(mailbox, language),
      language);
  if (random.chance(50) && thread.canWait(0.2)) {
    const auto& developer = mailbox.cast().colleagues[1];
    handOver.forward(report, developer.address(),
                     "Hej " + developer.first() + "\n\nKan du kigge på den her fra " +
                         customer.first() + "? Jeg har svaret, at vi er i gang.\n\n" +
                         owner.first(),
                     thread.timeAfter(0.2));
    if (handOver.canWait(1)) {
      handOver.reply(developer.address(), 1,
                     random.pick({"Jeg er på den. Det ligner noget, der kom med sidste opdatering.",
                                  "Jeg kigger på den efter frokost.",
                                  "Den tager jeg. Jeg skriver, når jeg ved, hvad det er."}) +
                         "\n\n" + developer.first(),
                     "da");
    }
  }
  const auto fixed = random.between(2, 20);
  if (!thread.canWait(fixed)) return;
  thread.reply(owner.address(), fixed,
               inLanguage(language, "Hej igen\n\n", "Hi again,\n\n") + issue.done +
                   inLanguage(language, " Sig endelig til, hvis I ser noget mærkeligt.\n\n",
                              " Let me know if you see anything odd.\n\n") +
                   ownerSignature(mailbox, language),
               language);
  const auto thanks = random.between(1, 6);
  if (!thread.canWait(thanks)) return;
  thread.reply(
      customer.address(), thanks,
      random.pick({inLanguage(language, "Super, tusind tak for den hurtige hjælp!",
                              "Brilliant, thanks for the quick help!"),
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
  auto& first =
      thread.open(customer.address(), {owner.address()}, issue.subject,
                  letter(random, language, owner.first(), issue.ask, customer.first()), language);
  if (issue.ask.find(inLanguage(language, "vedhæftet", "attached")) != std::string::npos) {
    first.attachments.push_back(requestFile(customer, issue));
  }
  const auto wait = random.between(4, 30);
  if (!thread.canWait(wait)) return;
  thread.reply(
      owner.address(), wait,
      inLanguage(language, "Hej " + customer.first() + "\n\n", "Hi " + customer.first() + ",\n\n") +
          issue.done + "\n\n" + ownerSignature(mailbox, language),
      language);
  if (random.chance(50) && thread.canWait(3)) {
    thread.reply(
        customer.address(), 3,
        random.pick({inLanguage(language, "Tak! Det ser rigtig fint ud.", "Thanks! Looks great."),
                     inLanguage(language, "Dejligt, tak.", "Lovely, thank you.")}) +
            "\n\n" + customer.first(),
        language);
  }
}

}  // namespace

void writeCustomerSupport(MailboxBuilder& mailbox, const Persona& customer, int scenario,
                          int daysAgo) {
  switch (scenario) {
    case 0:
      faultReport(mailbox, customer, daysAgo);
      break;
    case 1:
      changeRequest(mailbox, customer, daysAgo);
      break;
    case 2:
      writeExchange(mailbox, customer, Topic::access, daysAgo);
      break;
    case 3:
      writeExchange(mailbox, customer, Topic::deadline, daysAgo);
      break;
    default:
      writeExchange(mailbox, customer, Topic::renewal, daysAgo);
      break;
  }
}

}  // namespace norva::demo::mailbox
