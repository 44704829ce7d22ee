#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/EventStream.h"
#include "http/Exchange.h"

namespace norva {

// What a handler answers: JSON, nothing (204), an event stream, or a file.
class Reply {
 public:
  static Reply json(nlohmann::json body, int status = 200);
  static Reply noContent();
  static Reply eventStream(EventStreamProducer producer);
  static Reply file(std::string content, std::string contentType, std::string fileName);
  // A page for a browser (the service's own consent pages), shown rather than downloaded.
  static Reply html(std::string page, int status = 200);

  Reply& header(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
  }

  int status() const { return status_; }
  void writeTo(Response& response) &&;

 private:
  enum class Kind { json, empty, stream, file };

  Kind kind_ = Kind::empty;
  int status_ = 204;
  nlohmann::json json_;
  std::string content_;
  std::string contentType_;
  EventStreamProducer producer_;
  std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace norva
