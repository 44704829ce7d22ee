#pragma once

#include <string>

namespace norva {
struct ServiceContext;
}

namespace norva::knowledge {

// The demo account's knowledge base: the agency's service terms and support guide, FAQ answers to
// the questions its customers ask in the demo mailbox, and reply drafts already written from
// them (the resolved-FAQ list). Written once, while both stores are empty.
void ensureDemoKnowledge(ServiceContext& context, const std::string& tenantId, const std::string& userId);

}  // namespace norva::knowledge
