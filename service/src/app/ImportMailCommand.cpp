#include "app/ImportMailCommand.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "auth/AccountStore.h"
#include "auth/EmailAddress.h"
#include "core/Crypto.h"
#include "db/Database.h"
#include "db/Migrations.h"
#include "mail/FileImport.h"

namespace norva {

namespace {

struct ImportMailArguments {
  std::filesystem::path database;
  std::string email;
  std::vector<std::filesystem::path> paths;
};

ImportMailArguments parseArguments(const std::vector<std::string>& arguments) {
  ImportMailArguments parsed;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const auto& argument = arguments[index];
    const auto value = [&]() -> const std::string& {
      if (index + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
      return arguments[++index];
    };
    if (argument == "--db") {
      parsed.database = value();
    } else if (argument == "--email") {
      parsed.email = normalizeEmail(value());
    } else if (argument.rfind("--", 0) == 0) {
      throw std::invalid_argument("unknown option " + argument);
    } else {
      parsed.paths.emplace_back(argument);
    }
  }
  if (parsed.database.empty()) throw std::invalid_argument("--db PATH is required");
  if (parsed.email.empty()) throw std::invalid_argument("--email ACCOUNT is required");
  if (parsed.paths.empty()) throw std::invalid_argument("name at least one mbox file, Maildir folder or .eml file");
  return parsed;
}

}  // namespace

std::string importMailUsageText() {
  return R"(Usage: norva-service import-mail --db PATH --email ACCOUNT PATH...

  Imports mail into the account's mailbox: each PATH is an mbox file, a Maildir folder (with
  cur/ and new/) or a single message (.eml). Importing the same mail again adds nothing.

  --db PATH        the service's SQLite database file
  --email ACCOUNT  the address the account signs in with
)";
}

int runImportMailCommand(const std::vector<std::string>& arguments) {
  for (const auto& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::cout << importMailUsageText();
      return 0;
    }
  }
  ImportMailArguments parsed;
  try {
    parsed = parseArguments(arguments);
  } catch (const std::invalid_argument& error) {
    std::cerr << "norva-service import-mail: " << error.what() << "\n\n" << importMailUsageText();
    return 2;
  }
  try {
    initializeCrypto();
    if (!std::filesystem::exists(parsed.database)) throw std::runtime_error("no database at " + parsed.database.string());
    Database database(parsed.database);
    database.migrate(allMigrations());
    const auto account = database.read(
        [&](Connection& connection) { return AccountStore::findByEmail(connection, parsed.email); });
    if (!account) throw std::runtime_error("no account signs in as " + parsed.email);
    const auto mailbox = database.read([&](Connection& connection) {
      return mail::mailboxForImport(connection, account->tenantId, account->userId);
    });
    std::size_t shown = 0;
    const auto result = mail::importMailFiles(
        database, std::chrono::system_clock::now(), mailbox, parsed.paths,
        [&](const mail::FileImportProgress& progress) {
          if (progress.threading) {
            std::cout << "Grouping conversations\n" << std::flush;
          } else if (progress.messagesRead >= shown + 1000) {
            shown = progress.messagesRead;
            std::cout << progress.messagesRead << " messages read\n" << std::flush;
          }
        });
    std::cout << "Imported " << result.import.created << " new of " << result.import.analyzed << " messages ("
              << result.import.existing << " already there, " << result.unreadable << " unreadable, "
              << result.import.sent << " sent by " << mailbox.mailboxEmail << ", " << result.import.conversations
              << " conversations)\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "norva-service import-mail: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace norva
