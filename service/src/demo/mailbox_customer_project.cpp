#include <vector>

#include "demo/mailbox_attachments.h"
#include "demo/mailbox_customer_exchanges.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// Project and money conversations with customers: quotes for more work, questions about the
// studio's invoice, design rounds, statistics and the occasional thank-you.
namespace norva::demo::mailbox {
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
  const auto ask = inLanguage(
      language,
      random.pick({"Vi går og overvejer " + what +
                       ". Kan du give et bud på, hvad det vil koste, og hvor lang tid det tager?",
                   "Vi har fået en idé: " + what +
                       ". Hvad ville sådan noget koste, og hvornår kunne I lave det?",
                   "Flere kunder har spurgt efter " + what +
                       ". Kan I lave det, og har du et prisoverslag?"}),
      random.pick({"We're thinking about " + what +
                       ". Could you give us a rough quote and an idea of how long it would take?",
                   "We've had an idea: " + what +
                       ". What would something like that cost, and when could you do it?",
                   "Several customers have asked for " + what +
                       ". Is that something you could build, and do you have a rough price?"}));
  thread.open(customer.address(), {owner.address()},
              inLanguage(language, "Pris på " + extra.da, "Quote for " + extra.en),
              letter(random, language, owner.first(), ask, customer.first()), language);
  const auto wait = random.between(5, 28);
  if (!thread.canWait(wait)) return;
  const auto number = "T-" + std::to_string(410 + random.below(80));
  auto& quote = thread.reply(
      owner.address(), wait,
      inLanguage(language,
                 "Hej " + customer.first() + "\n\n" +
                     random.pick({"Tak for interessen.", "Det kan vi sagtens.", "God idé."}) +
                     " Vi vurderer opgaven til cirka " + std::to_string(extra.hours) +
                     " timer, i alt " + money(language, extra.hours) +
                     ". Vi kan gå i gang om to uger. Tilbuddet er vedhæftet.\n\n",
                 "Hi " + customer.first() + ",\n\n" +
                     random.pick({"Thanks for asking.", "Happy to help with that.", "Good idea."}) +
                     " We estimate the job at about " + std::to_string(extra.hours) + " hours, " +
                     money(language, extra.hours) +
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

struct Proposal {
  std::string subject;
  std::string text;  // what the two proposals are
  std::string first;
  std::string second;
};

Proposal proposalFor(DemoRandom& random, const std::string& language) {
  if (language == "da") {
    return random.pick(std::vector<Proposal>{
        {"Forslag til ny forside",
         "to forslag til den nye forside. A er roligt med store billeder; B sætter jeres produkter "
         "og priser i centrum",
         "Forslag A: store billeder, rolig typografi", "Forslag B: produkter og priser øverst"},
        {"Udkast til nyt logo",
         "to retninger for det nye logo. Den ene bygger videre på det gamle bogstavmærke, den "
         "anden "
         "er helt ny og enklere",
         "Retning 1: det kendte bogstavmærke, strammet op", "Retning 2: nyt, enkelt ordmærke"},
        {"Skitser til produktsiden",
         "to skitser til produktsiden. Den første viser ét stort billede, den anden et galleri med "
         "mindre billeder og priserne ved siden af",
         "Skitse 1: ét stort billede", "Skitse 2: galleri og priser side om side"}});
  }
  return random.pick(std::vector<Proposal>{
      {"New home page proposals",
       "two proposals for the new home page. A is calm with large photos; B puts your products "
       "and prices up front",
       "Proposal A: large photos, calm type", "Proposal B: products and prices first"},
      {"Logo drafts",
       "two directions for the new logo. One builds on the old monogram, the other is new and "
       "simpler",
       "Direction 1: the familiar monogram, tightened", "Direction 2: a new, simple wordmark"},
      {"Product page sketches",
       "two sketches for the product page. The first shows one large photo, the second a gallery "
       "with prices alongside",
       "Sketch 1: one large photo", "Sketch 2: gallery and prices side by side"}});
}

void designRound(MailboxBuilder& mailbox, const Persona& customer, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto proposal = proposalFor(random, language);
  auto& opening =
      thread.open(owner.address(), {customer.address()}, proposal.subject,
                  inLanguage(language,
                             "Hej " + customer.first() + "\n\nHer er " + proposal.text +
                                 ". Sig til, hvad I tænker – vi kan også blande dem.\n\n",
                             "Hi " + customer.first() + ",\n\nHere are " + proposal.text +
                                 ". Let me know what you think – we can also mix them.\n\n") +
                      ownerSignature(mailbox, language),
                  language);
  opening.attachments.push_back(
      pdfAttachment(inLanguage(language, "forslag.pdf", "proposals.pdf"), proposal.subject,
                    {customer.organisation, proposal.first, proposal.second}));
  const auto wait = random.between(4, 40);
  if (!thread.canWait(wait)) return;
  // What the customer thinks, and how the owner answers that.
  const std::vector<std::pair<std::string, std::string>> rounds{
      {inLanguage(language,
                  "Vi er vilde med det andet forslag, men kan farverne fra det første bruges? Og "
                  "kan det hele blive lidt luftigere?",
                  "We love the second one, but could it use the colours of the first? And could "
                  "it all breathe a little more?"),
       inLanguage(language, "God idé – vi laver en ny version og sender den i morgen.",
                  "Good idea – we'll make a new version and send it tomorrow.")},
      {inLanguage(language,
                  "Det første er klart vores favorit. Kan I prøve det med vores grønne farve i "
                  "stedet for den blå?",
                  "The first one is our clear favourite. Could you try it with our green instead "
                  "of the blue?"),
       inLanguage(language, "Det gør vi. Den grønne version kommer i løbet af i morgen.",
                  "Will do. The green version will be with you tomorrow.")},
      {inLanguage(language,
                  "Vi er lidt i tvivl. Kan vi tage en snak om det i telefonen? Jeg er ledig i "
                  "morgen formiddag.",
                  "We're a bit torn. Could we talk it through on the phone? I'm free tomorrow "
                  "morning."),
       inLanguage(language, "Selvfølgelig. Jeg ringer i morgen kl. 10, hvis det passer.",
                  "Of course. I'll call you tomorrow at 10 if that suits you.")}};
  const auto& round = rounds[static_cast<std::size_t>(random.below(3))];
  thread.reply(customer.address(), wait,
               letter(random, language, owner.first(), round.first, customer.first()), language);
  if (!thread.canWait(6)) return;
  thread.reply(
      owner.address(), 6,
      inLanguage(language, "Hej " + customer.first() + "\n\n", "Hi " + customer.first() + ",\n\n") +
          round.second + "\n\n" + ownerSignature(mailbox, language),
      language);
}

}  // namespace

void writeCustomerProject(MailboxBuilder& mailbox, const Persona& customer, int scenario,
                          int daysAgo) {
  switch (scenario) {
    case 5:
      quoteForExtraWork(mailbox, customer, daysAgo);
      break;
    case 6:
      writeExchange(mailbox, customer, Topic::invoiceQuestion, daysAgo);
      break;
    case 7:
      designRound(mailbox, customer, daysAgo);
      break;
    case 8:
      writeExchange(mailbox, customer, Topic::statistics, daysAgo);
      break;
    default:
      writeExchange(mailbox, customer, Topic::praise, daysAgo);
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

}  // namespace norva::demo::mailbox
