#pragma once

#include <string_view>
#include <vector>

namespace norva::integrations {

// The mailbox providers a user can connect; `type` is the integration type on the wire and the
// provider key of the imported mail.
struct MailboxType {
  std::string_view type;
  std::string_view name;
  std::string_view description;
};

const std::vector<MailboxType>& mailboxTypes();
// None for a type that is not a mailbox provider.
const MailboxType* findMailboxType(std::string_view type);

}  // namespace norva::integrations
