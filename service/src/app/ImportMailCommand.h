#pragma once

#include <string>
#include <vector>

namespace norva {

// `norva-service import-mail --db PATH --email ACCOUNT PATH…`: imports mbox files, Maildir
// folders and single messages into the account's mailbox and prints what it did. Returns the
// program's exit code (2 for wrong arguments, 1 when the import failed).
int runImportMailCommand(const std::vector<std::string>& arguments);

std::string importMailUsageText();

}  // namespace norva
