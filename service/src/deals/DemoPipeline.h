#pragma once

#include <string>

namespace norva {
struct ServiceContext;
}

namespace norva::deals {

// For `--demo`: a pipeline for the demo account's customers, tied to its demo mailbox: deals in
// every stage with their history, then the assistant's first read of the mail (signals, stage
// proposals, proposed deals for the enquiries) and a score for each deal. Once per account.
void ensureDemoPipeline(ServiceContext& context, const std::string& tenantId, const std::string& userId);

}  // namespace norva::deals
