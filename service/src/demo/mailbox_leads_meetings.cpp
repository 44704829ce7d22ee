#include <vector>

#include "demo/mailbox_attachments.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// New enquiries from prospects and the meetings they lead to; meeting requests from customers.
namespace norva::demo::mailbox {
namespace {

struct Enquiry {
  std::string business;  // who they are, in their language
  std::string need;      // what they want
};

Enquiry enquiryOf(const Persona& prospect) {
  if (prospect.site == "vangtomrer.dk") {
    return {"et tømrerfirma med seks ansatte i Roskilde",
            "en ny hjemmeside, hvor vi kan vise vores opgaver og få forespørgsler på tilbud"};
  }
  if (prospect.site == "yogadahl.dk") {
    return {"et lille yogastudie på Østerbro",
            "et bookingsystem, så vores elever selv kan melde sig på hold og betale klippekort"};
  }
  if (prospect.site == "riisauto.dk") {
    return {"et autoværksted i Køge",
            "en hjemmeside, hvor kunderne kan bestille tid til service og syn"};
  }
  if (prospect.site == "grantwellness.co.uk") {
    return {"a wellness clinic in Brighton with four therapists",
            "an online booking system that works with our existing calendar"};
  }
  return {"a family-run wine importer in Bordeaux",
          "an online shop for Danish and Swedish customers, with age verification"};
}

std::string referral(DemoRandom& random, const std::string& language) {
  return language == "da"
             ? random.pick({"Jeg har fået jeres navn af Lene fra Bageriet Surdej.",
                            "Jeg faldt over jeres hjemmeside, da jeg søgte efter et webbureau.",
                            "En bekendt anbefalede jer."})
             : random.pick({"Sarah at Greenleaf Architects recommended you.",
                            "I came across your portfolio online.",
                            "A friend in Copenhagen recommended your studio."});
}

}  // namespace

TimePoint meetingSlot(TimePoint from, int daysAhead, int minuteOfDay) {
  auto day = toLocal(from).day + std::chrono::days(daysAhead);
  while (std::chrono::weekday(day).iso_encoding() >= 6) day += std::chrono::days(1);
  return fromLocal(day, minuteOfDay);
}

void writeLeadThread(MailboxBuilder& mailbox, const Persona& prospect, int daysAgo) {
  const auto& language = prospect.language;
  auto thread = mailbox.thread(DemoKind::lead, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto enquiry = enquiryOf(prospect);
  const auto ask = inLanguage(
      language,
      referral(random, language) + " " +
          random.pick({"Vi er " + enquiry.business + " og har brug for " + enquiry.need +
                           ". Hvad vil sådan en opgave cirka koste, og hvornår kan I gå i gang?",
                       "Kort fortalt er vi " + enquiry.business + ", og vi mangler " +
                           enquiry.need + ". Kan I hjælpe med det, og hvad koster det cirka?",
                       "Vi er " + enquiry.business + ". Nu vil vi gerne have " + enquiry.need +
                           ". Har I tid til en opgave som den i løbet af foråret?"}),
      referral(random, language) + " " +
          random.pick({"We are " + enquiry.business + " and need " + enquiry.need +
                           ". Roughly what would that cost, and when could you start?",
                       "In short, we are " + enquiry.business + " and we're missing " +
                           enquiry.need + ". Could you help, and what would it roughly cost?",
                       "We are " + enquiry.business + ". We'd now like " + enquiry.need +
                           ". Would you have time for a project like that this spring?"}));
  const auto subject = inLanguage(
      language,
      random.pick({"Forespørgsel på ny hjemmeside", "Tilbud på opgave?", "Hjælp til ny side"}),
      random.pick({"Enquiry about a new website", "Could you help us?", "Request for a quote"}));
  thread.open(prospect.address(), {owner.address()}, subject,
              inLanguage(language, "Hej\n\n", "Hello,\n\n") + ask + "\n\n" +
                  closing(random, language, prospect.name + "\n" + prospect.organisation),
              language);
  const auto wait = random.between(3, 26);
  if (!thread.canWait(wait)) return;
  const auto first = meetingSlot(thread.timeAfter(wait), 2, 10 * 60);
  const auto second = meetingSlot(thread.timeAfter(wait), 3, 14 * 60);
  const auto slots = inLanguage(
      language,
      dayText(first, language) + " " + clockText(first, language) + " eller " +
          dayText(second, language) + " " + clockText(second, language),
      dayText(first, language) + " at " + clockText(first, language) + " or " +
          dayText(second, language) + " at " + clockText(second, language) + " (Copenhagen time)");
  const auto pitch = inLanguage(
      language,
      random.pick({"Tak for din henvendelse – det lyder som en spændende opgave. Opgaver af den "
                   "størrelse ligger typisk mellem 40.000 og 70.000 kr., afhængigt af hvor meget "
                   "indhold der skal laves. Skal vi tage et uforpligtende møde? Jeg kan " +
                       slots + ".",
                   "Hvor er det fint, at I tænker på os. Vi har lavet flere lignende løsninger, "
                   "blandt andet for en tandklinik og et bageri, og prisen lander som regel "
                   "mellem 40.000 og 70.000 kr. Det er nemmest at snakke om, hvad I har brug for: "
                   "Har du tid " +
                       slots + "?"}),
      random.pick({"Thanks for getting in touch – it sounds like a good project. Jobs of that "
                   "size usually land between EUR 5,500 and 9,500, depending on how much content "
                   "we create. Shall we have a short call? I could do " +
                       slots + ".",
                   "Lovely to hear from you. We've built several similar solutions, for a dental "
                   "clinic and a bakery among others, and the price usually lands between EUR "
                   "5,500 and 9,500. It's easiest to talk through what you need: would " +
                       slots + " work for a call?"}));
  thread.reply(
      owner.address(), wait,
      inLanguage(language, "Hej " + prospect.first() + "\n\n", "Hi " + prospect.first() + ",\n\n") +
          pitch + "\n\n" + ownerSignature(mailbox, language),
      language);
  const auto answer = random.between(2, 20);
  if (!thread.canWait(answer)) return;
  const auto chosen = random.chance(50) ? first : second;
  thread.reply(
      prospect.address(), answer,
      inLanguage(language,
                 capitalised(dayText(chosen, language)) + " " + clockText(chosen, language) +
                     " passer fint. Jeg glæder mig.\n\nMvh\n" + prospect.first(),
                 dayText(chosen, language) + " at " + clockText(chosen, language) +
                     " works well. Looking forward to it.\n\nBest,\n" + prospect.first()),
      language);
  if (!thread.canWait(1)) return;
  auto& invite =
      thread.reply(owner.address(), 1,
                   inLanguage(language,
                              random.pick({"Fint, jeg har sendt en invitation med link til mødet.",
                                           "Godt – invitationen er sendt. Vi ses!"}) +
                                  "\n\n",
                              "Great, I've sent an invitation with the meeting link.\n\n") +
                       ownerSignature(mailbox, language),
                   language);
  invite.attachments.push_back(
      calendarInvite(invite.provider_message_id + "@norva-demo",
                     inLanguage(language, "Møde: ", "Call: ") + prospect.organisation, chosen, 45,
                     owner.address(), prospect.address(), "Teams"));
}

void writeMeetingThread(MailboxBuilder& mailbox, const Persona& person, int daysAgo) {
  const auto& language = person.language;
  auto thread = mailbox.thread(DemoKind::meeting, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto topic = random.pick(
      {inLanguage(language, "planen for resten af året", "the plan for the rest of the year"),
       inLanguage(language, "næste fase af " + projectName(person),
                  "the next phase of " + projectName(person)),
       inLanguage(language, "en kort status på projektet", "a quick project status")});
  const auto subjectTopic =
      inLanguage(language, random.pick({"Statusmøde", "Møde om næste fase", "Kvartalsmøde"}),
                 random.pick({"Status meeting", "Next phase", "Quarterly catch-up"}));
  const auto start = thread.timeAfter(0);
  const auto one = meetingSlot(start, random.between(2, 5),
                               random.pick(std::vector<int>{9 * 60, 10 * 60, 13 * 60 + 30}));
  const auto two = meetingSlot(start, random.between(6, 9),
                               random.pick(std::vector<int>{9 * 60 + 30, 11 * 60, 14 * 60}));
  if (random.chance(50)) {
    const auto ask = inLanguage(
        language,
        "Kan vi mødes og tale om " + topic + "? Jeg kan " + dayText(one, language) + " " +
            clockText(one, language) + " eller " + dayText(two, language) + " " +
            clockText(two, language) + ". Vi kan tage det hos os eller på Teams.",
        "Could we meet to talk about " + topic + "? I could do " + dayText(one, language) + " at " +
            clockText(one, language) + " or " + dayText(two, language) + " at " +
            clockText(two, language) + ". Happy to do it at our office or on Teams.");
    thread.open(person.address(), {owner.address()}, subjectTopic,
                letter(random, language, owner.first(), ask, person.first()), language);
    const auto wait = random.between(2, 24);
    if (!thread.canWait(wait)) return;
    const auto chosen = random.chance(50) ? one : two;
    thread.reply(
        owner.address(), wait,
        inLanguage(language,
                   "Hej " + person.first() + "\n\n" + capitalised(dayText(chosen, language)) + " " +
                       clockText(chosen, language) +
                       " passer mig fint. Lad os tage det på Teams – jeg sender en invitation.\n\n",
                   "Hi " + person.first() + ",\n\n" + dayText(chosen, language) + " at " +
                       clockText(chosen, language) +
                       " works for me. Let's do it on Teams – I'll send an invitation.\n\n") +
            ownerSignature(mailbox, language),
        language);
    thread.last().attachments.push_back(
        calendarInvite(thread.last().provider_message_id + "@norva-demo", subjectTopic, chosen, 60,
                       owner.address(), person.address(), "Microsoft Teams"));
    return;
  }
  auto& invite = thread.open(
      person.address(), {owner.address()}, "Invitation: " + subjectTopic,
      letter(random, language, owner.first(),
             inLanguage(language,
                        "Jeg har sendt en kalenderinvitation til " + dayText(one, language) + " " +
                            clockText(one, language) + " om " + topic + ". Passer det dig?",
                        "I've sent a calendar invitation for " + dayText(one, language) + " at " +
                            clockText(one, language) + " about " + topic +
                            ". Does that work for you?"),
             person.first()),
      language);
  invite.attachments.push_back(calendarInvite(invite.provider_message_id + "@norva-demo",
                                              subjectTopic, one, 60, person.address(),
                                              owner.address(), "Teams"));
  const auto wait = random.between(1, 20);
  if (!thread.canWait(wait)) return;
  const bool moves = random.chance(40);
  thread.reply(
      owner.address(), wait,
      (moves ? inLanguage(
                   language,
                   "Hej " + person.first() +
                       "\n\nJeg har desværre et andet møde på det tidspunkt. Kan vi rykke til " +
                       dayText(two, language) + " " + clockText(two, language) + "?\n\n",
                   "Hi " + person.first() +
                       ",\n\nI'm afraid I have another meeting then. Could we move it to " +
                       dayText(two, language) + " at " + clockText(two, language) + "?\n\n")
             : inLanguage(language, "Hej " + person.first() + "\n\nDet passer fint – vi ses.\n\n",
                          "Hi " + person.first() + ",\n\nThat works – see you then.\n\n")) +
          ownerSignature(mailbox, language),
      language);
  if (moves && thread.canWait(3)) {
    thread.reply(person.address(), 3,
                 inLanguage(language, "Det er fint, jeg flytter invitationen.\n\n" + person.first(),
                            "No problem, I'll move the invitation.\n\n" + person.first()),
                 language);
  }
}

}  // namespace norva::demo::mailbox
