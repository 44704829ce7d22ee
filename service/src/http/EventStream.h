#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace norva {

// Writes a server-sent event stream in the UI's framing: one "data: <json>" line per event,
// a blank line after each, and "data: [DONE]" at the end.
class EventStreamWriter {
 public:
  // `send` writes raw bytes to the client; false once it has gone.
  using Send = std::function<bool(std::string_view bytes)>;
  explicit EventStreamWriter(Send send) : send_(std::move(send)) {}

  // Each returns false once the client has gone; producers should then stop.
  bool token(std::string_view text);
  bool error(std::string_view message);
  bool event(const nlohmann::json& payload);
  bool done();

 private:
  bool write(std::string_view line);

  Send send_;
  bool open_ = true;
};

using EventStreamProducer = std::function<void(EventStreamWriter&)>;

}  // namespace norva
