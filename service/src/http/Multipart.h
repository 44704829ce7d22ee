#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace norva {

struct MultipartPart {
  std::string name;
  std::string fileName;
  std::string contentType;
};

// Reads a multipart/form-data body as it arrives, without holding more than a part's headers
// and a delimiter's length of it: each part is announced, then its content follows in pieces.
class MultipartReader {
 public:
  // Either callback returns false to stop reading.
  using PartStart = std::function<bool(const MultipartPart&)>;
  using PartData = std::function<bool(const char*, std::size_t)>;

  MultipartReader(const std::string& boundary, PartStart onPart, PartData onData);

  // False once the body is malformed or a callback asked to stop; later calls do nothing.
  bool feed(const char* data, std::size_t size);
  // The closing delimiter has been read.
  bool finished() const { return state_ == State::done; }

 private:
  enum class State { preamble, afterDelimiter, headers, content, done, failed };

  bool step();  // one state transition on pending_; false when it needs more bytes
  bool startPart(const std::string& headerBlock);

  std::string delimiter_;
  PartStart onPart_;
  PartData onData_;
  std::string pending_;
  State state_ = State::preamble;
};

}  // namespace norva
