#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "http/Identity.h"

namespace norva {
class Connection;
}

// The folders of each connected mailbox: the system folders of the provider and the user's own
// folders. A message's `folder` column holds a system folder's type, or a custom folder's id.
namespace norva::mail {

// True for the types of system folders ("inbox", "sent", "drafts", "trash", "archive", "junk",
// "starred", "important").
bool isSystemFolderType(const std::string& type);

// Creates the provider's system folders and the named custom folders when missing, and answers
// what a message filed under each name is stored with: the type for system folder names, the id
// for custom ones.
std::map<std::string, std::string> ensureFolders(Connection& connection, const std::string& tenantId,
                                                 const std::string& userId, const std::string& provider,
                                                 const std::vector<std::string>& customNames);

// The folders of every connected mailbox, in the provider's order, with the unread count of each.
nlohmann::json listFolders(Connection& connection, const Identity& identity);

// True when `folderId` names a custom folder of the user.
bool ownsCustomFolder(Connection& connection, const Identity& identity, const std::string& folderId);

}  // namespace norva::mail
