#include "demo/mailbox_customer_exchanges.h"

#include "demo/mailbox_attachments.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

namespace norva::demo::mailbox {
namespace {

DemoAttachment weeklyVisitors(DemoRandom& random, const std::string& language, int visitors) {
  std::vector<std::vector<std::string>> rows{{inLanguage(language, "Uge", "Week"),
                                              inLanguage(language, "Besøgende", "Visitors"),
                                              inLanguage(language, "Heraf mobil", "On a phone")}};
  for (int week = 1; week <= 4; ++week) {
    const auto count = visitors / 4 + random.between(-200, 200);
    rows.push_back({std::to_string(week), std::to_string(count), std::to_string(count * 7 / 10)});
  }
  return csvAttachment(inLanguage(language, "besoegstal.csv", "visitors.csv"), rows);
}

DemoAttachment timesheet(const std::string& language, const std::string& number) {
  return csvAttachment(
      inLanguage(language, "timeseddel-", "timesheet-") + number + ".csv",
      {{inLanguage(language, "Dato", "Date"), inLanguage(language, "Opgave", "Task"),
        inLanguage(language, "Timer", "Hours")},
       {"03", inLanguage(language, "Kontaktformular sendte ikke", "Contact form not sending"),
        "1,0"},
       {"07", inLanguage(language, "Opdatering af plugins og test", "Plugin updates and testing"),
        "1,5"},
       {"12", inLanguage(language, "Mobilmenu rettet", "Mobile menu fix"), "1,0"}});
}

}  // namespace

void writeExchange(MailboxBuilder& mailbox, const Persona& customer, Topic topic, int daysAgo) {
  const auto& language = customer.language;
  auto thread = mailbox.thread(DemoKind::customer, language, daysAgo);
  auto& random = thread.random();
  const auto& owner = mailbox.cast().owner;
  const auto& exchange =
      random.pick(language == "da" ? danishExchanges(topic) : englishExchanges(topic));
  const auto start = thread.timeAfter(0);
  const auto number = std::to_string(yearOf(start)) + "-" + std::to_string(100 + random.below(60));
  const auto visitors = 3000 + random.below(9000);
  const auto hours = std::to_string(2 + random.below(4)) + inLanguage(language, ",5", ".5");
  const auto text = [&](const std::string& pattern) {
    return fill(pattern, {{"first", customer.first()},
                          {"project", projectName(customer)},
                          {"site", customer.site},
                          {"day", dayText(meetingSlot(start, 6 + visitors % 7, 9 * 60), language)},
                          {"number", number},
                          {"hours", hours},
                          {"visitors", groupedNumber(visitors, language)}});
  };
  thread.open(customer.address(), {owner.address()}, text(exchange.subject),
              letter(random, language, owner.first(), text(exchange.ask), customer.first()),
              language);
  // Not every thank-you gets an answer.
  if (topic == Topic::praise && random.chance(50)) return;
  const auto wait = random.between(2, 9);
  if (!thread.canWait(wait)) return;
  auto& answer = thread.reply(
      owner.address(), wait,
      inLanguage(language, "Hej " + customer.first() + "\n\n", "Hi " + customer.first() + ",\n\n") +
          text(exchange.answer) + "\n\n" + ownerSignature(mailbox, language),
      language);
  if (topic == Topic::statistics)
    answer.attachments.push_back(weeklyVisitors(random, language, visitors));
  if (topic == Topic::invoiceQuestion) answer.attachments.push_back(timesheet(language, number));
  if (exchange.follow_up.empty()) return;
  const auto later = random.between(1, 8);
  if (!thread.canWait(later)) return;
  thread.reply(customer.address(), later, text(exchange.follow_up) + "\n\n" + customer.first(),
               language);
}

}  // namespace norva::demo::mailbox
