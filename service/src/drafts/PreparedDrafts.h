#pragma once

#include <cstddef>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
class Database;
}

// Drafts the assistant writes by itself when mail arrives: one for each message that awaits the
// user's reply ("To respond", unanswered, still in the inbox), in the user's writing style and
// the reply language. Each message gets at most one such draft in its life: a draft the user
// sent or threw away is not written again by a later sync.
namespace norva::drafts {

// Only recent mail is worth a prepared reply, and one arrival writes at most this many.
inline constexpr int preparedDraftDays = 30;
inline constexpr std::size_t maxPreparedPerArrival = 100;

// Writes the missing drafts; returns how many were written. Safe to run twice at once.
std::size_t prepareReplyDrafts(Database& database, TimePoint now, const Identity& identity);

// A prepared draft of a message the user has since answered (from the program or straight in the
// mailbox) is no longer wanted; drafts the user wrote or saved are kept.
void retireAnsweredDrafts(Connection& connection, const Identity& identity, TimePoint now);

}  // namespace norva::drafts
