#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace norva::assistant {

struct ThreadMessage {
  std::string id;           // any id unique in the input (the provider's message id)
  std::string message_id;   // the Message-ID header, may be empty
  std::string in_reply_to;  // the Message-ID this one answers, may be empty
  std::string subject;
  std::string from_email;
  std::vector<std::string> recipients;  // to and cc
  std::chrono::system_clock::time_point received_at;
  std::string direction;  // "outgoing" or "incoming"
};

struct ThreadAssignment {
  std::string thread_id;
  int thread_count = 1;
  std::string last_message_direction;  // direction of the newest message of the thread
};

// Groups messages into conversations. A message joins the one it answers (In-Reply-To); a
// message whose subject carries a reply or forward prefix and has no known parent joins the
// latest earlier message with the same subject that shares a participant other than the user.
// Messages with the same subject but other people, and repeated subjects without a prefix
// (a weekly newsletter), stay apart. The result is in input order; a thread id is derived from
// the id of the thread's first message, so it is stable across runs.
std::vector<ThreadAssignment> assignThreads(const std::vector<ThreadMessage>& messages,
                                            std::string_view userEmail);

// The subject as threads compare it: prefixes removed, lower case, single spaces.
std::string normaliseSubject(std::string_view subject);

}  // namespace norva::assistant
