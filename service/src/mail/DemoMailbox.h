#pragma once

#include <string>

#include "mail/MailImport.h"

namespace norva {
struct ServiceContext;
}

// The demo mailbox as a connected mailbox: a month of the demo story written for the account
// (the account's name, address and company as the mailbox owner), imported into the mail store.
namespace norva::mail {

// The same seed for every account and every sync: a later sync finds the messages of an earlier
// one by their ids and adds only mail written since.
inline constexpr std::uint64_t demoMailboxSeed = 1;

// Generates the month before the context's clock and imports it for the user; idempotent.
ImportResult syncDemoMailbox(ServiceContext& context, const std::string& tenantId, const std::string& userId,
                             const std::string& provider, const ImportProgressCallback& progress = {});

// For `--demo`: syncs the demo mailbox of the demo user at start-up and records the first sync in
// the sync history, so the inbox shows mail at once.
ImportResult ensureDemoMailbox(ServiceContext& context, const std::string& tenantId, const std::string& userId);

}  // namespace norva::mail
