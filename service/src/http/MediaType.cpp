#include "http/MediaType.h"

#include <cctype>

namespace norva {

namespace {

bool isTokenCharacter(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string lowered(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void skipSpace() {
    while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) ++position_;
  }
  bool atEnd() const { return position_ >= text_.size(); }
  bool take(char c) {
    if (atEnd() || text_[position_] != c) return false;
    ++position_;
    return true;
  }
  std::string_view token() {
    const auto start = position_;
    while (position_ < text_.size() && isTokenCharacter(text_[position_])) ++position_;
    return text_.substr(start, position_ - start);
  }
  std::optional<std::string> quoted() {
    std::string value;
    while (position_ < text_.size()) {
      const char c = text_[position_++];
      if (c == '"') return value;
      if (c == '\\') {
        if (position_ >= text_.size()) return std::nullopt;
        value.push_back(text_[position_++]);
      } else {
        value.push_back(c);
      }
    }
    return std::nullopt;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace

std::string MediaType::parameter(std::string_view name) const {
  const auto found = parameters.find(name);
  return found == parameters.end() ? std::string() : found->second;
}

namespace {

// "; name=value; other=\"quoted\"" after the leading value; false for a malformed list.
bool parseParameters(Scanner& scan, std::map<std::string, std::string, std::less<>>& parameters) {
  scan.skipSpace();
  while (!scan.atEnd()) {
    if (!scan.take(';')) return false;
    scan.skipSpace();
    if (scan.atEnd()) break;  // a trailing ";" is tolerated
    const auto name = scan.token();
    if (name.empty() || !scan.take('=')) return false;
    std::string value;
    if (scan.take('"')) {
      auto text = scan.quoted();
      if (!text) return false;
      value = std::move(*text);
    } else {
      value = std::string(scan.token());
      if (value.empty()) return false;
    }
    parameters.emplace(lowered(name), std::move(value));
    scan.skipSpace();
  }
  return true;
}

}  // namespace

std::optional<MediaType> parseMediaType(std::string_view value) {
  Scanner scan(value);
  scan.skipSpace();
  const auto type = scan.token();
  if (type.empty() || !scan.take('/')) return std::nullopt;
  const auto subtype = scan.token();
  if (subtype.empty()) return std::nullopt;
  MediaType media{lowered(type) + "/" + lowered(subtype), {}};
  if (!parseParameters(scan, media.parameters)) return std::nullopt;
  return media;
}

std::optional<MediaType> parseDisposition(std::string_view value) {
  Scanner scan(value);
  scan.skipSpace();
  const auto type = scan.token();
  if (type.empty()) return std::nullopt;
  MediaType disposition{lowered(type), {}};
  if (!parseParameters(scan, disposition.parameters)) return std::nullopt;
  return disposition;
}

}  // namespace norva
