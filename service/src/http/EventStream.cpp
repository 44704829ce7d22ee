#include "http/EventStream.h"

#include <string>

namespace norva {

bool EventStreamWriter::token(std::string_view text) {
  return event(nlohmann::json{{"token", text}});
}

bool EventStreamWriter::error(std::string_view message) {
  return event(nlohmann::json{{"error", message}});
}

bool EventStreamWriter::event(const nlohmann::json& payload) {
  // Invalid UTF-8 from a generator must not end the stream with an exception mid-way.
  return write("data: " + payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
               "\n\n");
}

bool EventStreamWriter::done() { return write("data: [DONE]\n\n"); }

bool EventStreamWriter::write(std::string_view line) {
  if (!open_) return false;
  if (!send_(line)) open_ = false;
  return open_;
}

}  // namespace norva
