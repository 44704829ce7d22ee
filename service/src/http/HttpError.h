#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace norva {

// Thrown by handlers for an answer other than success: the router turns it into the status and
// the body {"detail": message}. Messages are shown to the user, so they are plain sentences.
class HttpError : public std::runtime_error {
 public:
  HttpError(int status, const std::string& detail) : std::runtime_error(detail), status_(status) {}

  int status() const { return status_; }
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
  HttpError& withHeader(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
  }

 private:
  int status_;
  std::vector<std::pair<std::string, std::string>> headers_;
};

inline HttpError badRequest(const std::string& detail) { return {400, detail}; }
inline HttpError unauthorized(const std::string& detail) { return {401, detail}; }
inline HttpError forbidden(const std::string& detail) { return {403, detail}; }
inline HttpError notFound(const std::string& detail) { return {404, detail}; }
inline HttpError conflict(const std::string& detail) { return {409, detail}; }
inline HttpError invalidField(const std::string& detail) { return {422, detail}; }

}  // namespace norva
