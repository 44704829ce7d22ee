#include "demo/mailbox_generator.h"

#include <algorithm>
#include <numeric>

#include "demo/mailbox_builder.h"
#include "demo/mailbox_scenarios.h"

namespace norva::demo {
namespace {

using namespace mailbox;

// The order of the calls below numbers the threads, and thread numbers make the ids: draw
// everything from `plan`, never from `now`, and append new kinds of mail at the end.
void writeStory(MailboxBuilder& mailbox, DemoRandom& plan) {
  const auto& cast = mailbox.cast();

  for (const auto& customer : cast.customers) {
    std::vector<int> scenarios(kCustomerScenarios);
    std::iota(scenarios.begin(), scenarios.end(), 0);
    plan.shuffle(scenarios);
    const auto conversations = plan.between(3, 4);
    for (int i = 0; i < conversations; ++i)
      writeCustomerThread(mailbox, customer, scenarios[i], plan.below(30));
  }
  for (const auto& prospect : cast.prospects) writeLeadThread(mailbox, prospect, plan.below(26));
  const auto meetings = plan.between(7, 10);
  for (int i = 0; i < meetings; ++i) {
    const auto& person = plan.chance(80) ? plan.pick(cast.customers) : plan.pick(cast.suppliers);
    writeMeetingThread(mailbox, person, plan.below(30));
  }
  for (int scenario = 0; scenario < kColleagueScenarios; ++scenario)
    writeColleagueThread(mailbox, scenario, plan.below(30));
  const auto moreColleagueMail = plan.between(5, 8);
  for (int i = 0; i < moreColleagueMail; ++i)
    writeColleagueThread(mailbox, plan.below(kColleagueScenarios), plan.below(30));
  for (int supplier = 0; supplier < kSupplierInvoices; ++supplier)
    writeSupplierInvoice(mailbox, supplier, plan.between(1, 28));

  // Newsletters keep their rhythm: weekly, fortnightly or monthly.
  const int everyDays[kNewsletters] = {7, 7, 7, 7, 30, 14};
  for (int newsletter = 0; newsletter < kNewsletters; ++newsletter) {
    int issue = 0;
    for (int day = plan.below(everyDays[newsletter] < 30 ? everyDays[newsletter] : 29); day < 30;
         day += everyDays[newsletter]) {
      writeNewsletter(mailbox, newsletter, issue++, day);
    }
  }
  const auto campaigns = plan.between(30, 38);
  for (int i = 0; i < campaigns; ++i)
    writeMarketing(mailbox, plan.below(kMarketingCampaigns), plan.below(30));
  const auto notifications = plan.between(22, 28);
  for (int i = 0; i < notifications; ++i)
    writeNotification(mailbox, i < kNotifications ? i : plan.below(kNotifications), plan.below(30));
  std::vector<int> junk(kSpamMails);
  std::iota(junk.begin(), junk.end(), 0);
  plan.shuffle(junk);
  const auto spam = plan.between(8, 12);
  for (int i = 0; i < spam; ++i)
    writeSpam(mailbox, junk[static_cast<std::size_t>(i % kSpamMails)], plan.below(30));
  std::vector<int> lures(kPhishingMails);
  std::iota(lures.begin(), lures.end(), 0);
  plan.shuffle(lures);
  const auto phishing = plan.between(2, 3);
  for (int i = 0; i < phishing; ++i) writePhishing(mailbox, lures[i], plan.below(26));
}

}  // namespace

const char* kindName(DemoKind kind) {
  switch (kind) {
    case DemoKind::customer:
      return "customer";
    case DemoKind::lead:
      return "lead";
    case DemoKind::colleague:
      return "colleague";
    case DemoKind::meeting:
      return "meeting";
    case DemoKind::invoice:
      return "invoice";
    case DemoKind::newsletter:
      return "newsletter";
    case DemoKind::marketing:
      return "marketing";
    case DemoKind::notification:
      return "notification";
    case DemoKind::spam:
      return "spam";
    case DemoKind::phishing:
      return "phishing";
  }
  return "customer";
}

std::vector<DemoMessage> generateDemoMailbox(const MailboxOwner& owner, std::uint64_t seed,
                                             std::chrono::system_clock::time_point now) {
  mailbox::MailboxBuilder mailbox(owner, seed, now);
  mailbox::DemoRandom plan(mailbox::mixSeed(seed, 0x9A7));
  writeStory(mailbox, plan);
  return mailbox.finish();
}

std::vector<DemoContact> demoContacts(const MailboxOwner& owner,
                                      const std::vector<DemoMessage>& messages) {
  const auto cast = mailbox::castFor(owner);
  std::vector<DemoContact> contacts;
  for (const auto* group : {&cast.customers, &cast.prospects, &cast.colleagues, &cast.suppliers}) {
    for (const auto& person : *group) {
      contacts.push_back({person.name,
                          person.email,
                          person.organisation,
                          person.relation,
                          person.language,
                          0,
                          {}});
    }
  }
  for (const auto& message : messages) {
    if (message.kind == DemoKind::notification)
      continue;  // a calendar robot writing on someone's behalf
    std::vector<const MailAddress*> people{&message.from};
    for (const auto& address : message.to) people.push_back(&address);
    for (const auto& address : message.cc) people.push_back(&address);
    for (auto& contact : contacts) {
      const bool involved =
          std::any_of(people.begin(), people.end(),
                      [&](const MailAddress* address) { return address->email == contact.email; });
      if (!involved) continue;
      ++contact.message_count;
      contact.last_contact_at = std::max(contact.last_contact_at, message.received_at);
    }
  }
  std::erase_if(contacts, [](const DemoContact& contact) { return contact.message_count == 0; });
  std::stable_sort(contacts.begin(), contacts.end(),
                   [](const DemoContact& a, const DemoContact& b) {
                     return a.last_contact_at > b.last_contact_at;
                   });
  return contacts;
}

}  // namespace norva::demo
