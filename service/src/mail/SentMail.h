#pragma once

#include <string>
#include <vector>

#include "core/Clock.h"
#include "demo/mailbox_generator.h"
#include "http/Identity.h"

namespace norva {
class Database;
}

// Mail the user writes in the program: stored in Sent and, when it answers a message of the
// mailbox, in that message's conversation.
namespace norva::mail {

struct OutgoingMail {
  std::string to;  // one address
  std::string cc;  // one address or empty
  std::string subject;
  std::string body;  // plain text
  std::vector<demo::DemoAttachment> attachments;
};

// The id of the stored message. A reply ("Re: …" to a sender the user has mail from) joins the
// newest conversation with that subject and sender, and marks it replied.
std::string sendMail(Database& database, TimePoint now, const Identity& identity, const OutgoingMail& mail);

}  // namespace norva::mail
