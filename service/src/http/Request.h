#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/Exchange.h"
#include "http/Identity.h"

namespace norva {

struct UploadedFile {
  std::string field;
  std::string fileName;  // as the client named it: for showing only, never a path
  std::string contentType;
  std::string content;
  // uploadToDisk routes: the file in the upload directory, removed when the last holder lets go.
  std::shared_ptr<const std::filesystem::path> savedFile;
  std::size_t size = 0;
};

// What a handler sees of a request: its path parameters, query, headers, identity and body.
class Request {
 public:
  Request(const RawRequest& raw, std::map<std::string, std::string, std::less<>> parameters)
      : raw_(raw), parameters_(std::move(parameters)) {}

  const std::string& method() const;
  // The value of "{name}" in the route's pattern.
  const std::string& parameter(std::string_view name) const;
  std::optional<std::string> query(std::string_view name) const;
  // A whole-number query value within [minimum, maximum]; `fallback` when absent.
  long long queryInteger(std::string_view name, long long fallback, long long minimum,
                         long long maximum) const;
  std::optional<std::string> header(std::string_view name) const;
  // The peer's IP address, for throttles kept per client.
  const std::string& clientAddress() const;
  // The UI language from X-Language, "da" when absent or unknown.
  std::string language() const;

  const Identity& identity() const;
  // The JSON body; an empty object for a request without one.
  const nlohmann::json& body() const { return body_; }
  const std::vector<UploadedFile>& files() const { return files_; }
  // A field of a posted HTML form (routes with BodyKind::form); empty when absent.
  std::string formField(std::string_view name) const;

  // Filled in by the router before the handler runs.
  void setIdentity(Identity identity) { identity_ = std::move(identity); }
  void setBody(nlohmann::json body) { body_ = std::move(body); }
  void setFiles(std::vector<UploadedFile> files) { files_ = std::move(files); }
  void setFormFields(std::multimap<std::string, std::string> fields) { formFields_ = std::move(fields); }

 private:
  const RawRequest& raw_;
  std::map<std::string, std::string, std::less<>> parameters_;
  std::optional<Identity> identity_;
  nlohmann::json body_ = nlohmann::json::object();
  std::vector<UploadedFile> files_;
  std::multimap<std::string, std::string> formFields_;
};

}  // namespace norva
