#pragma once

#include <string>
#include <vector>

#include "demo/mailbox_builder.h"

// The story's conversations. Each writer adds one thread (or one bulk message) to the mailbox,
// starting `daysAgo` days before today; replies follow only when they would already have been
// written, so a recent question is still waiting for the owner's answer.
namespace norva::demo::mailbox {

inline const std::string& inLanguage(const std::string& language, const std::string& danish,
                                     const std::string& english) {
  return language == "da" ? danish : english;
}

// The owner's sign-off under her own mail.
std::string ownerSignature(const MailboxBuilder& mailbox, const std::string& language);

// Customers: 0 fault report, 1 change request, 2 access problem, 3 deadline check, 4 domain and
// hosting question, 5 quote for extra work, 6 question about the studio's invoice, 7 design
// proposal and feedback, 8 visitor statistics, 9 praise.
inline constexpr int kCustomerScenarios = 10;
void writeCustomerThread(MailboxBuilder& mailbox, const Persona& customer, int scenario,
                         int daysAgo);
void writeCustomerSupport(MailboxBuilder& mailbox, const Persona& customer, int scenario,
                          int daysAgo);
void writeCustomerProject(MailboxBuilder& mailbox, const Persona& customer, int scenario,
                          int daysAgo);

void writeLeadThread(MailboxBuilder& mailbox, const Persona& prospect, int daysAgo);
void writeMeetingThread(MailboxBuilder& mailbox, const Persona& person, int daysAgo);

inline constexpr int kColleagueScenarios = 8;
void writeColleagueThread(MailboxBuilder& mailbox, int scenario, int daysAgo);

// Invoices from the studio's suppliers and services.
inline constexpr int kSupplierInvoices = 6;
void writeSupplierInvoice(MailboxBuilder& mailbox, int supplier, int daysAgo);

inline constexpr int kNewsletters = 6;
void writeNewsletter(MailboxBuilder& mailbox, int newsletter, int issue, int daysAgo);
inline constexpr int kMarketingCampaigns = 9;
void writeMarketing(MailboxBuilder& mailbox, int campaign, int daysAgo);
inline constexpr int kNotifications = 8;
void writeNotification(MailboxBuilder& mailbox, int notification, int daysAgo);
inline constexpr int kSpamMails = 6;
void writeSpam(MailboxBuilder& mailbox, int variant, int daysAgo);
inline constexpr int kPhishingMails = 4;
void writePhishing(MailboxBuilder& mailbox, int variant, int daysAgo);

}  // namespace norva::demo::mailbox

namespace norva::demo::mailbox {

// A working-day slot `daysAhead` days after `from` at a local time (weekends move to Monday).
TimePoint meetingSlot(TimePoint from, int daysAhead, int minuteOfDay);

}  // namespace norva::demo::mailbox
