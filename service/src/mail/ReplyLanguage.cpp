#include "mail/ReplyLanguage.h"

#include <array>
#include <string_view>

#include "core/Time.h"
#include "db/Connection.h"

namespace norva::mail {

bool isReplyLanguage(const std::string& value) {
  constexpr std::array<std::string_view, 6> known{"auto", "da", "en", "no", "sv", "de"};
  for (auto language : known) {
    if (value == language) return true;
  }
  return false;
}

std::string replyLanguage(Connection& connection, const Identity& identity) {
  auto row = connection.query("SELECT reply_language FROM reply_languages WHERE user_id = ? AND tenant_id = ?");
  if (!row.bind(identity.userId).bind(identity.tenantId).step()) return "auto";
  return row.text(0);
}

void setReplyLanguage(Connection& connection, const Identity& identity, const std::string& language,
                      TimePoint now) {
  connection
      .query(
          "INSERT INTO reply_languages (user_id, tenant_id, reply_language, updated_at) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (user_id) DO UPDATE SET reply_language = excluded.reply_language, "
          "updated_at = excluded.updated_at")
      .bind(identity.userId)
      .bind(identity.tenantId)
      .bind(language)
      .bind(formatIsoTime(now))
      .run();
}

}  // namespace norva::mail
