#include "http/Multipart.h"

#include <optional>
#include <string_view>

#include "http/Exchange.h"
#include "http/MediaType.h"

namespace norva {

namespace {

constexpr std::size_t maxPartHeaderBytes = 16 * 1024;

std::string_view trimmedView(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

// The body is read as if it began with a line break, so the first delimiter looks like the rest.
MultipartReader::MultipartReader(const std::string& boundary, PartStart onPart, PartData onData)
    : delimiter_("\r\n--" + boundary), onPart_(std::move(onPart)), onData_(std::move(onData)), pending_("\r\n") {}

bool MultipartReader::feed(const char* data, std::size_t size) {
  if (state_ == State::failed) return false;
  if (state_ == State::done) return true;
  pending_.append(data, size);
  while (step()) {
  }
  return state_ != State::failed;
}

bool MultipartReader::step() {
  switch (state_) {
    case State::preamble: {
      const auto found = pending_.find(delimiter_);
      if (found == std::string::npos) {
        if (pending_.size() >= delimiter_.size()) pending_.erase(0, pending_.size() - delimiter_.size() + 1);
        return false;
      }
      pending_.erase(0, found + delimiter_.size());
      state_ = State::afterDelimiter;
      return true;
    }
    case State::afterDelimiter: {
      if (pending_.size() < 2) return false;
      if (pending_.compare(0, 2, "--") == 0) {
        pending_.clear();
        state_ = State::done;
        return false;
      }
      const auto lineEnd = pending_.find("\r\n");
      if (lineEnd == std::string::npos) {
        if (pending_.size() > 256) state_ = State::failed;
        return false;
      }
      // Only transport padding may follow a delimiter on its line.
      if (!trimmedView(std::string_view(pending_).substr(0, lineEnd)).empty()) {
        state_ = State::failed;
        return false;
      }
      pending_.erase(0, lineEnd + 2);
      state_ = State::headers;
      return true;
    }
    case State::headers: {
      std::size_t end = 0;
      std::string block;
      if (pending_.compare(0, 2, "\r\n") == 0) {
        end = 2;
      } else {
        const auto found = pending_.find("\r\n\r\n");
        if (found == std::string::npos) {
          if (pending_.size() > maxPartHeaderBytes) state_ = State::failed;
          return false;
        }
        block = pending_.substr(0, found);
        end = found + 4;
      }
      if (end > maxPartHeaderBytes) {
        state_ = State::failed;
        return false;
      }
      pending_.erase(0, end);
      if (!startPart(block)) {
        state_ = State::failed;
        return false;
      }
      state_ = State::content;
      return true;
    }
    case State::content: {
      const auto found = pending_.find(delimiter_);
      const std::size_t safe = found != std::string::npos ? found
                               : pending_.size() >= delimiter_.size()
                                   ? pending_.size() - delimiter_.size() + 1
                                   : 0;
      if (safe > 0 && !onData_(pending_.data(), safe)) {
        state_ = State::failed;
        return false;
      }
      if (found == std::string::npos) {
        pending_.erase(0, safe);
        return false;
      }
      pending_.erase(0, found + delimiter_.size());
      state_ = State::afterDelimiter;
      return true;
    }
    case State::done:
    case State::failed:
      return false;
  }
  return false;
}

bool MultipartReader::startPart(const std::string& headerBlock) {
  MultipartPart part;
  std::string_view rest(headerBlock);
  while (!rest.empty()) {
    const auto lineEnd = rest.find("\r\n");
    const auto line = rest.substr(0, lineEnd);
    rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 2);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    const auto name = trimmedView(line.substr(0, colon));
    const auto value = trimmedView(line.substr(colon + 1));
    if (sameHeaderName(name, "Content-Disposition")) {
      const auto disposition = parseDisposition(value);
      if (!disposition || !disposition->is("form-data")) return false;
      part.name = disposition->parameter("name");
      part.fileName = disposition->parameter("filename");
    } else if (sameHeaderName(name, "Content-Type")) {
      part.contentType = std::string(value);
    }
  }
  return onPart_(part);
}

}  // namespace norva
