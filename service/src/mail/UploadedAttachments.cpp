#include "mail/UploadedAttachments.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"

namespace norva::mail {

namespace {
constexpr std::size_t maxNameBytes = 255;
}

std::string safeFileName(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  std::string safe;
  for (const char c : last) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) safe.push_back(c);
  }
  if (safe.size() > maxNameBytes) {
    // Cut before a UTF-8 continuation byte never splits a letter.
    std::size_t end = maxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(safe[end]) & 0xC0) == 0x80) --end;
    safe.resize(end);
  }
  if (safe.empty() || safe == "." || safe == "..") return "attachment";
  return safe;
}

nlohmann::json UploadedAttachments::add(Connection& connection, const Identity& identity,
                                        const std::string& filename, const std::string& contentType,
                                        const std::string& content, TimePoint now) {
  const std::string id = newId();
  const std::string name = safeFileName(filename);
  const std::string type = contentType.empty() ? "application/octet-stream" : contentType;
  connection
      .query(
          "INSERT INTO uploaded_attachments (id, tenant_id, user_id, filename, content_type, size, content, "
          "created_at) VALUES (?, ?, ?, ?, ?, ?, CAST(? AS BLOB), ?)")
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(name)
      .bind(type)
      .bind(static_cast<std::int64_t>(content.size()))
      .bind(content)
      .bind(formatIsoTime(now))
      .run();
  return {{"attachment_id", id},
          {"filename", name},
          {"size", static_cast<std::int64_t>(content.size())},
          {"content_type", type}};
}

bool UploadedAttachments::remove(Connection& connection, const Identity& identity, const std::string& id) {
  connection.query("DELETE FROM uploaded_attachments WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(id)
      .bind(identity.userId)
      .bind(identity.tenantId)
      .run();
  return connection.changes() > 0;
}

}  // namespace norva::mail
