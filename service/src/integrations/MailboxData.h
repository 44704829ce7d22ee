#pragma once

#include <cstdint>

#include "integrations/IntegrationStore.h"

namespace norva {
class Connection;
}

namespace norva::integrations {

// Deletes the copy of a mailbox that syncs brought in: its messages (with their labels,
// attachments and search rows), its folders and the record of messages deleted for good, so a
// later connection starts afresh. Returns how many messages went.
std::int64_t deleteMailboxCopy(Connection& connection, const IntegrationKey& key);

}  // namespace norva::integrations
