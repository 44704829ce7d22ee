#pragma once

#include "integrations/IntegrationStore.h"
#include "integrations/SyncRunner.h"

namespace norva {
struct ServiceContext;
}

namespace norva::integrations {

// Days of mail a full sync brings in.
inline constexpr int fullSyncDays = 30;

// One full sync of a connected mailbox: fetches the last month of mail from the provider (the
// demo mailbox stands in for it), imports it into the mail store, and records the result on the
// connection. Reports each phase in order; a failure is recorded and reported, never thrown.
void runFullSync(ServiceContext& context, const IntegrationKey& key, SyncReporter& reporter);

}  // namespace norva::integrations
