#pragma once

#include <string>
#include <vector>

#include "demo/mailbox_builder.h"

// Mail sent to many: a layout shared by newsletters, campaigns and the fraudsters who copy them.
namespace norva::demo::mailbox {

struct BulkBlock {
  std::string heading;
  std::string text;
  std::string link_text;  // may be empty
  std::string url;
};

struct BulkMail {
  MailAddress from;
  std::string subject;
  std::string title;
  std::string colour;  // brand colour of the header bar
  std::vector<BulkBlock> blocks;
  std::string footer;           // sender address, why you get it
  std::string unsubscribe_url;  // empty for mail without one
  std::string unsubscribe_text;
};

// Writes the mail as one message at the thread's start, with a text and an HTML part and, when
// it has one, a List-Unsubscribe header.
DemoMessage& sendBulk(ThreadBuilder& thread, const MailboxBuilder& mailbox, const BulkMail& mail);

}  // namespace norva::demo::mailbox
