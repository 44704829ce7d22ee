// norva-mail-seed: fills an account's mail store with a large synced mailbox, for the mail
// benchmark (bench/service-mail.sh). Months of the demo story, one per seed, going back in time.
//
//   norva-mail-seed --db PATH --email ADDRESS --messages 10000
#include <chrono>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "auth/AccountStore.h"
#include "core/Crypto.h"
#include "db/Database.h"
#include "db/Migrations.h"
#include "demo/mailbox_generator.h"
#include "mail/MailImport.h"

namespace {

struct Options {
  std::string database;
  std::string email;
  std::size_t messages = 10000;
};

Options parse(int argc, char** argv) {
  Options options;
  for (int index = 1; index + 1 < argc; index += 2) {
    const std::string flag = argv[index];
    const std::string value = argv[index + 1];
    if (flag == "--db") {
      options.database = value;
    } else if (flag == "--email") {
      options.email = value;
    } else if (flag == "--messages") {
      options.messages = std::stoul(value);
    } else {
      throw std::invalid_argument("unknown flag " + flag);
    }
  }
  if (options.database.empty() || options.email.empty()) {
    throw std::invalid_argument("usage: norva-mail-seed --db PATH --email ADDRESS [--messages N]");
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const auto options = parse(argc, argv);
    norva::initializeCrypto();
    norva::Database database(options.database);
    database.migrate(norva::allMigrations());
    const auto account = database.read(
        [&](norva::Connection& connection) { return norva::AccountStore::findByEmail(connection, options.email); });
    if (!account) throw std::invalid_argument("no account for " + options.email);

    const norva::demo::MailboxOwner owner{"Bench Owner", options.email, "Bench ApS"};
    const auto now = std::chrono::system_clock::now();
    std::vector<norva::demo::DemoMessage> messages;
    for (std::uint64_t seed = 1; messages.size() < options.messages; ++seed) {
      const auto month = norva::demo::generateDemoMailbox(owner, seed, now - std::chrono::hours(24 * 30) * (seed - 1));
      messages.insert(messages.end(), month.begin(), month.end());
    }
    messages.resize(options.messages);

    const auto started = std::chrono::steady_clock::now();
    const auto result = norva::mail::importMailbox(database, now, {account->tenantId, account->userId, "outlook", options.email},
                                                   messages);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("imported %zu messages (%zu new, %zu attachments, %zu conversations) in %.1f s\n", result.analyzed,
                result.created, result.attachments, result.conversations, seconds);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "norva-mail-seed: " << error.what() << "\n";
    return 1;
  }
}
