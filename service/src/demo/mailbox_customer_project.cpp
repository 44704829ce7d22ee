#include <vector>

#include "demo/mailbox_attachments.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// Project and money conversations with customers: quotes for more work, questions about the
// studio's invoice, design rounds, statistics and the occasional thank-you.
namespace norva::demo {
namespace {

struct Extra {
  std::string da;
  std::string en;
  int hours;
};

const std::vector<Extra>& extras() {
  static const std::vector<Extra> kExtras{
      {"en engelsk version af siden", "a German version of the site", 22},
      {"tilmelding til nyhedsbrev med rabatkode", "a newsletter sign-up with a welcome discount",
       8},
      {"en kobling til vores regnskabsprogram, så ordrerne kommer over automatisk",
       "a link to our accounting system so orders transfer automatically", 30},
      {"en side med kundeanmeldelser", "a page with customer reviews", 10},
      {"et gavekort, man kan købe på siden", "gift cards that people can buy on the site", 16},
  };
  return kExtras;
}

std::string money(const std::string& language, int hours) {
  return language == "da" ? danishAmount(hours * 95000LL) + " ekskl. moms"
                          : "EUR " + englishAmount(hours * 12800LL) + " excl. VAT";
}

void quoteForExtraWork(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto extra = random.pick(extras());
  const auto what = inLanguage(language, extra.da, extra.en);
  const auto ask =
      inLanguage(language,
                 "Vi går og overvejer " + what +
                     ". Kan du give et bud på, hvad det vil koste, og hvor lang tid det tager?",
                 "We're thinking about " + what +
                     ". Could you give us a rough quote and an idea of how long it would take?");
  thread.open(customer.address(), {owner.address()},
              inLanguage(language, "Pris på " + extra.da, "Quote for " + extra.en),
              letter(random, language, owner.first(), ask, customer.first()), language);
  const auto wait = random.between(5, 28);
  if (!thread.canWait(wait)) return;
  const auto number = "T-" + std::to_string(410 + random.below(80));
  auto& quote = thread.reply(
      owner.address(), wait,
      inLanguage(
          language,
          "Hej " + customer.first() + "\n\nTak for interessen. Vi vurderer opgaven til cirka " +
              std::to_string(extra.hours) + " timer, i alt " + money(language, extra.hours) +
              ". Vi kan gå i gang om to uger. Tilbuddet er vedhæftet.\n\n",
          "Hi " + customer.first() + ",\n\nThanks for asking. We estimate the job at about " +
              std::to_string(extra.hours) + " hours, " + money(language, extra.hours) +
              " in total. We could start in two weeks. The quote is attached.\n\n") +
          ownerSignature(mailbox, language),
      language);
  quote.attachments.push_back(
      pdfAttachment(inLanguage(language, "tilbud-", "quote-") + number + ".pdf",
                    inLanguage(language, "Tilbud ", "Quote ") + number,
                    {mailbox.owner().company + " → " + customer.organisation, what,
                     std::to_string(extra.hours) + inLanguage(language, " timer", " hours"),
                     inLanguage(language, "I alt: ", "Total: ") + money(language, extra.hours)}));
  const auto answer = random.between(6, 48);
  if (!thread.canWait(answer)) return;
  const bool accepted = random.chance(60);
  const auto decision =
      accepted
          ? inLanguage(language,
                       "Det lyder fint. Vi vil gerne have jer til at gå i gang. Hvad har I brug "
                       "for fra os?",
                       "Sounds good – let's go ahead. What do you need from us?")
          : inLanguage(
                language,
                "Tak for tilbuddet. Vi skal lige tale det igennem internt, så vender jeg tilbage.",
                "Thanks for the quote. We need to discuss it internally; I'll get back to you "
                "after our next meeting.");
  thread.reply(customer.address(), answer, decision + "\n\n" + customer.first(), language);
}

void invoiceQuestion(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto number =
      std::to_string(yearOf(thread.timeAfter(0))) + "-" + std::to_string(100 + random.below(60));
  const auto hours = std::to_string(2 + random.below(4)) + inLanguage(language, ",5", ".5");
  const auto ask = inLanguage(
      language,
      "Jeg har et spørgsmål til jeres faktura " + number + ". Der står " + hours +
          " timer til support i sidste måned – hvad dækker det over? Jeg kan kun huske den ene "
          "opgave med formularen.",
      "Quick question about your invoice " + number + ": it lists " + hours +
          " hours of support last month. What did that cover? I only remember the form fix.");
  thread.open(
      customer.address(), {owner.address()},
      inLanguage(language, "Spørgsmål til faktura " + number, "Question about invoice " + number),
      letter(random, language, owner.first(), ask, customer.first()), language);
  if (!thread.canWait(4)) return;
  auto& answer = thread.reply(
      owner.address(), 4,
      inLanguage(
          language,
          "Hej " + customer.first() +
              "\n\nGodt spørgsmål. Ud over formularen dækker det opdateringen af jeres plugins og "
              "en fejl i mobilmenuen, som vi rettede den 12. Jeg har vedhæftet timesedlen.\n\n",
          "Hi " + customer.first() +
              ",\n\nFair question. Besides the form it covers the plugin updates and the mobile "
              "menu fix on the 12th. The timesheet is attached.\n\n") +
          ownerSignature(mailbox, language),
      language);
  answer.attachments.push_back(csvAttachment(
      inLanguage(language, "timeseddel-", "timesheet-") + number + ".csv",
      {{inLanguage(language, "Dato", "Date"), inLanguage(language, "Opgave", "Task"),
        inLanguage(language, "Timer", "Hours")},
       {"03", inLanguage(language, "Kontaktformular sendte ikke", "Contact form not sending"),
        "1,0"},
       {"07", inLanguage(language, "Opdatering af plugins og test", "Plugin updates and testing"),
        "1,5"},
       {"12", inLanguage(language, "Mobilmenu rettet", "Mobile menu fix"), "1,0"}}));
  if (!thread.canWait(2)) return;
  thread.reply(customer.address(), 2,
               inLanguage(language, "Tak, det giver god mening. Den bliver betalt i dag.",
                          "Thanks, that makes sense. We'll pay it today.") +
                   "\n\n" + customer.first(),
               language);
}

void designRound(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto subject = inLanguage(language, "Forslag til ny forside", "New home page proposals");
  auto& proposal =
      thread.open(owner.address(), {customer.address()}, subject,
                  inLanguage(language,
                             "Hej " + customer.first() +
                                 "\n\nHer er to forslag til den nye forside. A er roligt med store "
                                 "billeder; B sætter jeres produkter og priser i centrum. Sig til, "
                                 "hvad I tænker – vi kan også blande dem.\n\n",
                             "Hi " + customer.first() +
                                 ",\n\nHere are two proposals for the new home page. A is calm "
                                 "with large photos; B puts your products and prices up front. Let "
                                 "me know what you think – we can also mix them.\n\n") +
                      ownerSignature(mailbox, language),
                  language);
  proposal.attachments.push_back(
      pdfAttachment(inLanguage(language, "forside-forslag.pdf", "home-page-proposals.pdf"), subject,
                    {inLanguage(language, "Forslag A: store billeder, rolig typografi",
                                "Proposal A: large photos, calm type"),
                     inLanguage(language, "Forslag B: produkter og priser øverst",
                                "Proposal B: products and prices first")}));
  const auto wait = random.between(4, 40);
  if (!thread.canWait(wait)) return;
  const auto feedback = random.pick(
      {inLanguage(
           language,
           "Vi er vilde med B, men kan billedet øverst være fra A? Og kan logoet blive lidt "
           "mindre?",
           "We love B, but could the top image come from A? And could the logo be a bit smaller?"),
       inLanguage(
           language,
           "A er klart vores favorit. Kan I prøve den med vores grønne farve i stedet for den blå?",
           "A is our clear favourite. Could you try it with our green instead of the blue?")});
  thread.reply(customer.address(), wait,
               letter(random, language, owner.first(), feedback, customer.first()), language);
  if (!thread.canWait(6)) return;
  thread.reply(
      owner.address(), 6,
      inLanguage(language,
                 "Hej " + customer.first() +
                     "\n\nGod idé – vi laver en ny version og sender den i morgen.\n\n",
                 "Hi " + customer.first() +
                     ",\n\nGood idea – we'll make a new version and send it tomorrow.\n\n") +
          ownerSignature(mailbox, language),
      language);
}

void visitorStatistics(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto ask =
      inLanguage(language,
                 "Hvor mange besøgende havde vi egentlig på " + customer.site +
                     " sidste måned? Vi skal bruge tallet til et møde med banken.",
                 "How many visitors did " + customer.site +
                     " have last month? We need the number for a meeting with our bank.");
  thread.open(customer.address(), {owner.address()},
              inLanguage(language, "Besøgstal", "Visitor numbers"),
              letter(random, language, owner.first(), ask, customer.first()), language);
  if (!thread.canWait(5)) return;
  const auto visitors = 3000 + random.below(9000);
  auto& answer = thread.reply(
      owner.address(), 5,
      inLanguage(language,
                 "Hej " + customer.first() + "\n\nI havde " + groupedNumber(visitors, language) +
                     " besøgende sidste måned, 18 % flere end måneden før. Tallene pr. uge er "
                     "vedhæftet.\n\n",
                 "Hi " + customer.first() + ",\n\nYou had " + groupedNumber(visitors, language) +
                     " visitors last month, 18% more than the month before. The weekly numbers are "
                     "attached.\n\n") +
          ownerSignature(mailbox, language),
      language);
  std::vector<std::vector<std::string>> rows{
      {inLanguage(language, "Uge", "Week"), inLanguage(language, "Besøgende", "Visitors")}};
  for (int week = 1; week <= 4; ++week)
    rows.push_back(
        {std::to_string(week), std::to_string(visitors / 4 + random.between(-200, 200))});
  answer.attachments.push_back(
      csvAttachment(inLanguage(language, "besoegstal.csv", "visitors.csv"), rows));
  if (!thread.canWait(3)) return;
  thread.reply(customer.address(), 3,
               inLanguage(language, "Tak! Ved du også, hvor mange der kom fra Google?",
                          "Thanks! Do you also know how many came from Google?") +
                   "\n\n" + customer.first(),
               language);
}

void praise(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto note = random.pick(
      {inLanguage(language,
                  "Bare en hurtig tak for jeres arbejde med " + projectName(customer) +
                      ". Vi har fået markant flere henvendelser, siden den nye version kom op.",
                  "Just a quick thank-you for your work on " + projectName(customer) +
                      ". We've had noticeably more enquiries since the new version went live."),
       inLanguage(language,
                  "Jeg ville lige sige, at vores kunder roser den nye side. Flere har nævnt, hvor "
                  "nemt det er at finde rundt.",
                  "I wanted to tell you that our customers keep praising the new site. Several "
                  "mentioned how easy it is to find things.")});
  thread.open(customer.address(), {owner.address()}, inLanguage(language, "Tak!", "Thank you!"),
              letter(random, language, owner.first(), note, customer.first()), language);
  if (random.chance(50) && thread.canWait(3)) {
    thread.reply(owner.address(), 3,
                 inLanguage(language,
                            "Hvor er det dejligt at høre – tak, " + customer.first() +
                                "! Det giver vi videre til holdet.\n\n",
                            "That's lovely to hear – thank you, " + customer.first() +
                                "! I'll pass it on to the team.\n\n") +
                     ownerSignature(mailbox, language),
                 language);
  }
}

}  // namespace

void writeCustomerProject(MailboxBuilder& mailbox, const Persona& customer, int scenario,
                          int daysAgo) {
  switch (scenario) {
    case 5:
      quoteForExtraWork(mailbox, customer, daysAgo);
      break;
    case 6:
      invoiceQuestion(mailbox, customer, daysAgo);
      break;
    case 7:
      designRound(mailbox, customer, daysAgo);
      break;
    case 8:
      visitorStatistics(mailbox, customer, daysAgo);
      break;
    default:
      praise(mailbox, customer, daysAgo);
      break;
  }
}

void writeCustomerThread(MailboxBuilder& mailbox, const Persona& customer, int scenario,
                         int daysAgo) {
  if (scenario < 5) {
    writeCustomerSupport(mailbox, customer, scenario, daysAgo);
  } else {
    writeCustomerProject(mailbox, customer, scenario, daysAgo);
  }
}

std::string ownerSignature(const MailboxBuilder& mailbox, const std::string& language) {
  const auto& owner = mailbox.cast().owner;
  return inLanguage(language, "Venlig hilsen\n", "Best regards,\n") + owner.name + "\n" +
         mailbox.owner().company;
}

}  // namespace norva::demo
