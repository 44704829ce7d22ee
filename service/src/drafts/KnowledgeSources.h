#pragma once

#include "drafts/ReplyWriter.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

namespace norva::drafts {

// A reply asked to answer from the FAQ, a document or the website carries the fact itself: when
// the composer named the source only by its id, or named none (a quick action), the text is
// looked up here — by id, else the best match for the mail that the composer would offer too.
void addKnowledgeSources(Connection& connection, const Identity& identity, ReplyRequest& reply);

}  // namespace norva::drafts
