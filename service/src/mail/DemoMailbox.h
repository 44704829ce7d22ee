#pragma once

#include <cstdint>
#include <string>

#include "mail/MailImport.h"

namespace norva {
struct ServiceContext;
}

// The demo mailbox as a connected mailbox: a month of the demo story written for the account
// (the account's name, address and company as the mailbox owner, like the full sync of a
// connected demo mailbox), imported into the mail store.
namespace norva::mail {

// The same user always gets the same mailbox (a seed from the user id), so a later sync finds
// the messages of an earlier one by their ids and adds only mail written since.
std::uint64_t demoMailboxSeed(const std::string& userId);

// Generates the month before the context's clock and imports it for the user; idempotent.
ImportResult syncDemoMailbox(ServiceContext& context, const std::string& tenantId, const std::string& userId,
                             const std::string& provider, const ImportProgressCallback& progress = {});

}  // namespace norva::mail
