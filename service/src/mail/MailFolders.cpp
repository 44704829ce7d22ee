#include "mail/MailFolders.h"

#include <algorithm>
#include <array>

#include "core/Crypto.h"
#include "db/Connection.h"

namespace norva::mail {

namespace {

struct SystemFolder {
  const char* type;
  const char* name;
};

// Each provider's own names, in the order its web mail lists them.
constexpr std::array<SystemFolder, 6> outlookFolders{{{"inbox", "Inbox"},
                                                      {"sent", "Sent Items"},
                                                      {"drafts", "Drafts"},
                                                      {"archive", "Archive"},
                                                      {"junk", "Junk Email"},
                                                      {"trash", "Deleted Items"}}};
constexpr std::array<SystemFolder, 8> gmailFolders{{{"inbox", "INBOX"},
                                                    {"starred", "STARRED"},
                                                    {"important", "IMPORTANT"},
                                                    {"sent", "SENT"},
                                                    {"drafts", "DRAFT"},
                                                    {"archive", "All Mail"},
                                                    {"junk", "SPAM"},
                                                    {"trash", "TRASH"}}};

constexpr std::array<const char*, 8> systemTypes{"inbox", "sent",    "drafts",  "trash",
                                                 "archive", "junk", "starred", "important"};

void insertFolder(Connection& connection, const std::string& tenantId, const std::string& userId,
                  const std::string& provider, const std::string& type, const std::string& name,
                  bool system, int position) {
  connection
      .query(
          "INSERT INTO mail_folders (id, tenant_id, user_id, provider, type, name, is_system, "
          "position) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
          "ON CONFLICT (user_id, provider, type, name) DO NOTHING")
      .bind(newId())
      .bind(tenantId)
      .bind(userId)
      .bind(provider)
      .bind(type)
      .bind(name)
      .bind(system)
      .bind(position)
      .run();
}

}  // namespace

bool isSystemFolderType(const std::string& type) {
  return std::find(systemTypes.begin(), systemTypes.end(), type) != systemTypes.end();
}

std::map<std::string, std::string> ensureFolders(Connection& connection, const std::string& tenantId,
                                                 const std::string& userId, const std::string& provider,
                                                 const std::vector<std::string>& customNames) {
  std::map<std::string, std::string> stored;
  int position = 0;
  const auto addSystem = [&](const auto& folders) {
    for (const auto& folder : folders) {
      insertFolder(connection, tenantId, userId, provider, folder.type, folder.name, true, position++);
      stored[folder.type] = folder.type;
    }
  };
  if (provider == "gmail") {
    addSystem(gmailFolders);
  } else {
    addSystem(outlookFolders);
  }
  for (const auto& name : customNames) {
    insertFolder(connection, tenantId, userId, provider, "custom", name, false, position++);
    auto row = connection.query(
        "SELECT id FROM mail_folders WHERE user_id = ? AND provider = ? AND type = 'custom' AND "
        "name = ?");
    row.bind(userId).bind(provider).bind(name).step();
    stored[name] = row.text(0);
  }
  return stored;
}

nlohmann::json listFolders(Connection& connection, const Identity& identity) {
  auto rows = connection.query(
      "SELECT f.id, f.name, f.type, f.provider, f.is_system, "
      "(SELECT COUNT(*) FROM emails e WHERE e.user_id = f.user_id "
      " AND e.folder = CASE WHEN f.is_system THEN f.type ELSE f.id END "
      " AND e.provider = f.provider AND e.is_read = 0) "
      "FROM mail_folders f WHERE f.user_id = ? AND f.tenant_id = ? "
      "ORDER BY f.provider, f.position");
  rows.bind(identity.userId).bind(identity.tenantId);
  nlohmann::json folders = nlohmann::json::array();
  while (rows.step()) {
    folders.push_back({{"id", rows.text(0)},
                       {"name", rows.text(1)},
                       {"type", rows.text(2)},
                       {"provider", rows.text(3)},
                       {"isSystem", rows.boolean(4)},
                       {"unreadCount", rows.integer(5)}});
  }
  return folders;
}

bool ownsCustomFolder(Connection& connection, const Identity& identity, const std::string& folderId) {
  return connection
      .query(
          "SELECT 1 FROM mail_folders WHERE id = ? AND user_id = ? AND tenant_id = ? AND "
          "type = 'custom'")
      .bind(folderId)
      .bind(identity.userId)
      .bind(identity.tenantId)
      .step();
}

}  // namespace norva::mail
