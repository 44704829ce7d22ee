#include "integrations/MailboxTypes.h"

namespace norva::integrations {

const std::vector<MailboxType>& mailboxTypes() {
  static const std::vector<MailboxType> types{
      {"gmail", "Google", "Gmail and Google Calendar"},
      {"outlook", "Microsoft 365", "Outlook mail and calendar"},
  };
  return types;
}

const MailboxType* findMailboxType(std::string_view type) {
  for (const auto& candidate : mailboxTypes()) {
    if (candidate.type == type) return &candidate;
  }
  return nullptr;
}

}  // namespace norva::integrations
