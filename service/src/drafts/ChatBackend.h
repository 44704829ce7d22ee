#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// An OpenAI-compatible chat-completions endpoint the service may be started with. The built-in
// writer stays the default and takes over whenever this fails.
namespace norva::drafts {

struct ChatMessage {
  std::string role;  // "system" or "user"
  std::string content;
};

class ChatBackend {
 public:
  // baseUrl like "https://api.example.com/v1"; an empty one turns the backend off. The key is
  // sent as a bearer token and never written anywhere.
  ChatBackend(std::string baseUrl, std::string model, std::string apiKey);

  bool enabled() const { return !host_.empty(); }

  // The answer's text; none on any failure (connection, status, shape, empty answer).
  std::optional<std::string> complete(const std::vector<ChatMessage>& messages) const;

  enum class StreamEnd { finished, failed, stopped };
  // Hands each streamed piece to onToken as it arrives; onToken returning false stops the
  // request (the client went away).
  StreamEnd stream(const std::vector<ChatMessage>& messages, const std::function<bool(const std::string&)>& onToken) const;

 private:
  std::string body(const std::vector<ChatMessage>& messages, bool stream) const;

  std::string host_;  // scheme, host and port
  std::string path_;  // ".../chat/completions"
  std::string model_;
  std::string apiKey_;
};

}  // namespace norva::drafts
