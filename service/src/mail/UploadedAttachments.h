#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// Files the composer uploads before sending; a sent draft takes them by id.
namespace norva::mail {

// The name a stored file goes by: the last path segment, without control characters, at most
// 255 bytes; "attachment" when nothing is left.
std::string safeFileName(const std::string& name);

class UploadedAttachments {
 public:
  // {"attachment_id", "filename", "size", "content_type"}
  static nlohmann::json add(Connection& connection, const Identity& identity, const std::string& filename,
                            const std::string& contentType, const std::string& content, TimePoint now);
  // False when the user has no such upload.
  static bool remove(Connection& connection, const Identity& identity, const std::string& id);
};

}  // namespace norva::mail
