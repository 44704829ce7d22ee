#include <vector>

#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// Mail written by machines for the studio: monitoring, payments, renewals, deployments, the
// contact form, calendar answers and the genuine security notices that phishing imitates.
namespace norva::demo::mailbox {
namespace {

DemoMessage& automated(ThreadBuilder& thread, const MailboxBuilder& mailbox,
                       const MailAddress& from, const std::string& subject,
                       const std::string& text) {
  return thread.openAtStart(from, {mailbox.cast().owner.address()}, subject, text,
                            htmlFromText(text));
}

void siteDown(MailboxBuilder& mailbox, int daysAgo) {
  auto thread =
      mailbox.threadAt(DemoKind::notification, "en", daysAgo, 6 * 60 + 40 + daysAgo * 13 % 600);
  auto& random = thread.random();
  const auto& customer = random.pick(mailbox.cast().customers);
  const auto code = random.pick({"502", "503", "timeout"});
  automated(thread, mailbox, {"UptimeWatch", "alerts@uptimewatch.io"},
            "Down: " + customer.site + " is not responding",
            "Monitor " + customer.site + " is DOWN (" + code + ") since " +
                clockText(thread.timeAfter(0), "en") +
                " Copenhagen time.\n\nChecked from: Frankfurt, Stockholm, London\n\nWe will email "
                "you again when it is back up.\n\nUptimeWatch · https://uptimewatch.io/monitors");
  const auto minutes = random.between(6, 40);
  if (!thread.canWait(minutes / 60.0)) return;
  const auto text = "Monitor " + customer.site + " is UP again after " + std::to_string(minutes) +
                    " minutes of downtime.\n\nUptimeWatch · https://uptimewatch.io/monitors";
  thread.post({"UptimeWatch", "alerts@uptimewatch.io"}, {mailbox.cast().owner.address()},
              "Up: " + customer.site + " is back up", text, htmlFromText(text), minutes / 60.0);
}

void paymentReceived(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.thread(DemoKind::notification, "da", daysAgo);
  auto& random = thread.random();
  const auto& customer = random.pick(mailbox.cast().customers);
  const auto amount = danishAmount(random.between(40, 400) * 12500LL);
  automated(thread, mailbox, {"Kassebogen", "no-reply@kassebogen.dk"},
            "Indbetaling registreret fra " + customer.organisation,
            "Der er registreret en indbetaling på " + amount + " fra " + customer.organisation +
                ", og den er afstemt automatisk.\n\nSe posteringen i Kassebogen: "
                "https://app.kassebogen.dk/posteringer\n\nDenne mail kan ikke besvares.");
}

void domainRenewal(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.threadAt(DemoKind::notification, "da", daysAgo, 4 * 60 + 30);
  auto& random = thread.random();
  const auto& customer = random.pick(mailbox.cast().customers);
  const auto renewal = thread.timeAfter(24 * 14);
  automated(thread, mailbox, {"Nordhost", "no-reply@nordhost.dk"},
            "Domænet " + customer.site + " fornyes om 14 dage",
            "Hej\n\nDomænet " + customer.site + " fornyes automatisk den " +
                dateText(renewal, "da") +
                ". Du skal ikke gøre noget, hvis domænet stadig skal bruges.\n\nAdministrer dine "
                "domæner: https://kontrolpanel.nordhost.dk/domaener\n\nNordhost A/S");
}

void deployment(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.thread(DemoKind::notification, "en", daysAgo);
  auto& random = thread.random();
  const auto& customer = random.pick(mailbox.cast().customers);
  const bool failed = random.chance(30);
  automated(
      thread, mailbox, {"Deploybot", "notifications@deploybot.io"},
      std::string(failed ? "Deploy failed: " : "Deploy succeeded: ") + customer.site + " (main)",
      failed ? "The deployment of " + customer.site +
                   " failed at step \"build\" after 2m 14s.\n\nError: npm run build exited with "
                   "code 1\n\nView the log: https://app.deploybot.io/deploys/" +
                   std::to_string(random.between(10000, 99999))
             : "The deployment of " + customer.site + " finished in 1m 48s.\n\nCommit: " +
                   random.pick({"Fix mobile menu", "Update prices", "New footer text"}) +
                   " (Jonas Berg)\n\nView: https://app.deploybot.io/deploys/" +
                   std::to_string(random.between(10000, 99999)));
}

void contactForm(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.thread(DemoKind::notification, "da", daysAgo);
  auto& random = thread.random();
  const auto domain = mailbox.owner().email.substr(mailbox.owner().email.find('@') + 1);
  const auto name = random.pick({"Karin Poulsen", "Morten Skov", "Ida Brandt"});
  automated(
      thread, mailbox, {"Hjemmesiden", "no-reply@" + domain},
      "Ny henvendelse fra kontaktformularen",
      "Der er kommet en ny henvendelse via kontaktformularen på " + domain + ".\n\nNavn: " + name +
          "\nTelefon: " + random.pick({"23 45 67 89", "40 12 34 56", "61 78 90 12"}) +
          "\nBesked: " +
          random.pick({"Vi er en lille tandklinik og har brug for online booking. Ring gerne.",
                       "Jeg vil gerne høre om priser på en webshop til vores gårdbutik.",
                       "Kan I hjælpe med at flytte vores hjemmeside fra Wix?"}) +
          "\n\nSvar direkte til afsenderen; denne mail kan ikke besvares.");
}

void calendarAnswer(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.thread(DemoKind::notification, "da", daysAgo);
  auto& random = thread.random();
  const auto& customer = random.pick(mailbox.cast().customers);
  const bool danish = customer.language == "da";
  thread.openAtStart(customer.address(), {mailbox.cast().owner.address()},
                     (danish ? "Accepteret: Statusmøde – " : "Accepted: Status meeting – ") +
                         customer.organisation,
                     danish ? customer.name + " har accepteret mødet."
                            : customer.name + " has accepted this meeting.",
                     danish
                         ? "<p>" + escapeHtml(customer.name) + " har accepteret mødet.</p>"
                         : "<p>" + escapeHtml(customer.name) + " has accepted this meeting.</p>");
  thread.last().language = customer.language;
}

void microsoftSignIn(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.thread(DemoKind::notification, "da", daysAgo);
  const auto text =
      "Microsoft-konto\n\nNyt log ind på din konto\n\nVi har registreret et nyt log ind på "
      "kontoen " +
      mailbox.owner().email +
      " fra Chrome på Windows i Danmark.\n\nHvis det var dig, kan du se bort fra denne mail. Hvis "
      "ikke, kan du gennemgå din seneste aktivitet: "
      "https://account.live.com/activity\n\nTak,\nMicrosoft-kontoteamet";
  thread.openAtStart(
      {"Microsoft-kontoteamet", "account-security-noreply@accountprotection.microsoft.com"},
      {mailbox.cast().owner.address()}, "Nyt log ind på Microsoft-kontoen", text,
      htmlFromText(text));
}

void bankMessage(MailboxBuilder& mailbox, int daysAgo) {
  auto thread = mailbox.threadAt(DemoKind::notification, "da", daysAgo, 7 * 60 + 5);
  const auto text = std::string(
      "Kære kunde\n\nDu har fået en ny besked i Netbank Erhverv. Log på Netbank via danskebank.dk "
      "for at læse den.\n\n"
      "Vi sender aldrig links til at logge på i vores mails.\n\nVenlig hilsen\nDanske Bank");
  thread.openAtStart({"Danske Bank", "noreply@danskebank.dk"}, {mailbox.cast().owner.address()},
                     "Ny besked i Netbank Erhverv", text, htmlFromText(text));
}

}  // namespace

void writeNotification(MailboxBuilder& mailbox, int notification, int daysAgo) {
  switch (notification % kNotifications) {
    case 0:
      siteDown(mailbox, daysAgo);
      break;
    case 1:
      paymentReceived(mailbox, daysAgo);
      break;
    case 2:
      domainRenewal(mailbox, daysAgo);
      break;
    case 3:
      deployment(mailbox, daysAgo);
      break;
    case 4:
      contactForm(mailbox, daysAgo);
      break;
    case 5:
      calendarAnswer(mailbox, daysAgo);
      break;
    case 6:
      microsoftSignIn(mailbox, daysAgo);
      break;
    default:
      bankMessage(mailbox, daysAgo);
      break;
  }
}

}  // namespace norva::demo::mailbox
