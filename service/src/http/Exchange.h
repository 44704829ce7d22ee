#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/EventStream.h"

namespace norva {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Header names compare without regard to case.
bool sameHeaderName(std::string_view a, std::string_view b);
const std::string* findHeader(const HeaderList& headers, std::string_view name);

// A request as the server received its head: what the router needs to pick a route.
struct RawRequest {
  std::string method;
  std::string path;  // percent-decoded, without the query
  std::multimap<std::string, std::string> query;
  HeaderList headers;
  std::string clientAddress;  // the peer's IP address

  std::string header(std::string_view name) const {
    const auto* value = findHeader(headers, name);
    return value == nullptr ? std::string() : *value;
  }
  bool hasHeader(std::string_view name) const { return findHeader(headers, name) != nullptr; }
};

// The body of the request being served, read on demand so that a route can refuse it unread.
class BodySource {
 public:
  using Sink = std::function<bool(const char* data, std::size_t size)>;

  virtual ~BodySource() = default;
  // Whether the request carries a body at all (Content-Length above zero, or chunked).
  virtual bool present() const = 0;
  // The Content-Length, when the body has one.
  virtual std::optional<std::size_t> declaredLength() const = 0;
  // Hands the body to `sink` in pieces. True once all of it was read; false when the sink
  // stopped or the client failed to send it in time.
  virtual bool read(const Sink& sink) = 0;
};

// What goes back: status, headers, and either a body or an event stream written as it runs.
struct Response {
  int status = 200;
  HeaderList headers;
  std::string body;
  EventStreamProducer stream;

  void setHeader(std::string name, std::string value);
  std::string header(std::string_view name) const {
    const auto* value = findHeader(headers, name);
    return value == nullptr ? std::string() : *value;
  }
  void setContent(std::string content, std::string contentType) {
    body = std::move(content);
    setHeader("Content-Type", std::move(contentType));
  }
};

}  // namespace norva
