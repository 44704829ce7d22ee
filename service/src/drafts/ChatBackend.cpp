#include "drafts/ChatBackend.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace norva::drafts {

namespace {

constexpr time_t connectSeconds = 5;
constexpr time_t readSeconds = 60;

httplib::Headers headersFor(const std::string& apiKey) {
  httplib::Headers headers{{"Accept", "application/json, text/event-stream"}};
  if (!apiKey.empty()) headers.emplace("Authorization", "Bearer " + apiKey);
  return headers;
}

// The text at `pointer`, empty when it is absent or no text (a role-only first chunk).
std::string textAt(const nlohmann::json& json, const char* pointer) {
  const nlohmann::json::json_pointer path(pointer);
  if (!json.is_object() || !json.contains(path)) return "";
  const auto& value = json.at(path);
  return value.is_string() ? value.get<std::string>() : "";
}

}  // namespace

ChatBackend::ChatBackend(std::string baseUrl, std::string model, std::string apiKey)
    : model_(std::move(model)), apiKey_(std::move(apiKey)) {
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  const auto scheme = baseUrl.find("://");
  if (scheme == std::string::npos) return;
  const auto pathStart = baseUrl.find('/', scheme + 3);
  host_ = baseUrl.substr(0, pathStart);
  path_ = (pathStart == std::string::npos ? std::string() : baseUrl.substr(pathStart)) + "/chat/completions";
}

std::string ChatBackend::body(const std::vector<ChatMessage>& messages, bool stream) const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& message : messages) list.push_back({{"role", message.role}, {"content", message.content}});
  return nlohmann::json{{"model", model_}, {"messages", list}, {"stream", stream}, {"temperature", 0.4}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> ChatBackend::complete(const std::vector<ChatMessage>& messages) const {
  if (!enabled()) return std::nullopt;
  try {
    httplib::Client client(host_);
    client.set_connection_timeout(connectSeconds);
    client.set_read_timeout(readSeconds);
    const auto result = client.Post(path_, headersFor(apiKey_), body(messages, false), "application/json");
    if (!result || result->status != 200) return std::nullopt;
    const auto answer = nlohmann::json::parse(result->body, nullptr, false);
    const auto text = textAt(answer, "/choices/0/message/content");
    if (text.find_first_not_of(" \n\t") == std::string::npos) return std::nullopt;
    return text;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

ChatBackend::StreamEnd ChatBackend::stream(const std::vector<ChatMessage>& messages,
                                           const std::function<bool(const std::string&)>& onToken) const {
  if (!enabled()) return StreamEnd::failed;
  try {
    httplib::Client client(host_);
    client.set_connection_timeout(connectSeconds);
    client.set_read_timeout(readSeconds);
    httplib::Request request;
    request.method = "POST";
    request.path = path_;
    request.headers = headersFor(apiKey_);
    request.set_header("Content-Type", "application/json");
    request.body = body(messages, true);
    std::string pending;
    bool stopped = false, done = false;
    int status = 0;
    request.response_handler = [&](const httplib::Response& response) {
      status = response.status;
      return response.status == 200;
    };
    request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
      pending.append(data, length);
      for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        auto line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("data:", 0) != 0) continue;
        const auto payload = line.substr(line.size() > 5 && line[5] == ' ' ? 6 : 5);
        if (payload == "[DONE]") {
          done = true;
          return true;
        }
        const auto event = nlohmann::json::parse(payload, nullptr, false);
        const auto token = textAt(event, "/choices/0/delta/content");
        if (!token.empty() && !onToken(token)) {
          stopped = true;
          return false;
        }
      }
      return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool ok = client.send(request, response, error);
    if (stopped) return StreamEnd::stopped;
    if (!ok || status != 200) return StreamEnd::failed;
    static_cast<void>(done);
    return StreamEnd::finished;
  } catch (const std::exception&) {
    return StreamEnd::failed;
  }
}

}  // namespace norva::drafts
