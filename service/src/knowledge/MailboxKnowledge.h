#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Database;
}

// Knowledge drawn from the user's own mailbox: FAQ templates from the questions customers ask
// again and again (answered in the user's own replies), and the mail itself as a searchable
// document.
namespace norva::knowledge {

struct MailboxScan {
  std::string provider;  // the mailbox's emails.provider ("gmail", "outlook", …)
  std::int64_t numEmails = 100;
  std::optional<std::string> category;  // given to every template created
  std::string language = "da";          // of the messages
};

// POST /faq-templates/from-mailbox's answer: success, emails_scanned, threads_found,
// qa_pairs_found, created_count, phase, progress_percentage, status_message, error.
nlohmann::json generateFaqsFromMailbox(Database& database, const Identity& identity, const MailboxScan& scan,
                                       TimePoint now);

// POST /knowledge/from-mailbox's answer: success, emails_included, chunk_count, error. A new
// import of the same mailbox replaces the earlier one.
nlohmann::json importMailboxToKnowledge(Database& database, const Identity& identity, const MailboxScan& scan,
                                        TimePoint now);

// The reply as a reusable answer: without the quoted mail, the greeting line and everything from
// the closing formula ("Med venlig hilsen", "Best regards", …) on.
std::string answerFromReply(const std::string& replyText);

}  // namespace norva::knowledge
