// Pure pieces with rules of their own: the login throttle, migrations, addresses, command line.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "auth/EmailAddress.h"
#include "auth/LoginThrottle.h"
#include "db/Database.h"
#include "db/Migrations.h"
#include "TestService.h"

namespace norva {
namespace {

// The arguments are the free failures per account, the free failures per client and the first
// wait. With 1000 for the client, only the account's count matters here. Time is passed in, so no
// test has to sleep.
TEST(LoginThrottle, FreeAttemptsThenDoublingWaitsCappedAtFifteenMinutes) {
  LoginThrottle throttle(3, 1000, std::chrono::seconds(2));
  const TimePoint start{};
  // The wait is read before each failure is recorded, so it is 0 after none, one and two failures.
  // The third uses up the free ones and starts the first wait of 2 seconds.
  for (int failure = 0; failure < 3; ++failure) {
    EXPECT_EQ(throttle.secondsToWait("a@x.dk", "10.0.0.1", start), 0);
    throttle.recordFailure("a@x.dk", "10.0.0.1", start);
  }
  EXPECT_EQ(throttle.secondsToWait("a@x.dk", "10.0.0.1", start), 2);
  // The account is slowed down from any client; other accounts are not.
  EXPECT_EQ(throttle.secondsToWait("a@x.dk", "10.0.0.2", start), 2);
  // The same client may try another account at once, since its own count of 3 is far below 1000.
  EXPECT_EQ(throttle.secondsToWait("b@x.dk", "10.0.0.1", start), 0);
  std::int64_t expected = 2;
  TimePoint now = start;
  // Failures 4 to 11 give waits of 4, 8, 16, 32, 64, 128, 256 and 512 seconds. Failure 12 would
  // give 1024 and is held at 900, where the wait stays through failure 19.
  for (int failure = 4; failure < 20; ++failure) {
    // Moves exactly to the end of the current wait, the earliest moment at which another attempt
    // is let through.
    now += std::chrono::seconds(expected);
    throttle.recordFailure("a@x.dk", "10.0.0.1", now);
    // The type is spelled out because the 64-bit value and the plain int 900 would not agree on
    // one for std::min.
    expected = std::min<std::int64_t>(expected * 2, 900);
    EXPECT_EQ(throttle.secondsToWait("a@x.dk", "10.0.0.1", now), expected) << failure;
  }
  // An hour of quiet forgets the address.
  now += std::chrono::hours(2);
  // With the earlier failures forgotten, this one counts as the first of three free ones and
  // brings no wait.
  throttle.recordFailure("a@x.dk", "10.0.0.1", now);
  EXPECT_EQ(throttle.secondsToWait("a@x.dk", "10.0.0.1", now), 0);
}

// Here the client's limit of 3 is below the account's 5. Each account fails once, far from its own
// limit, so the wait that follows can come only from the client's count.
TEST(LoginThrottle, OneClientGuessingManyAccountsIsSlowedDownToo) {
  LoginThrottle throttle(5, 3, std::chrono::seconds(2));
  const TimePoint now{};
  for (const char* account : {"a@x.dk", "b@x.dk", "c@x.dk"}) {
    EXPECT_EQ(throttle.secondsToWait(account, "10.0.0.9", now), 0);
    throttle.recordFailure(account, "10.0.0.9", now);
  }
  // This account has never failed: it waits from the guessing client and not from the next one.
  EXPECT_EQ(throttle.secondsToWait("d@x.dk", "10.0.0.9", now), 2);
  EXPECT_EQ(throttle.secondsToWait("d@x.dk", "10.0.0.8", now), 0);
  // A success clears the account, not the client that guessed.
  throttle.recordSuccess("a@x.dk");
  EXPECT_EQ(throttle.secondsToWait("a@x.dk", "10.0.0.9", now), 2);
  EXPECT_EQ(throttle.secondsToWait("a@x.dk", "10.0.0.8", now), 0);
}

// The last argument caps the table at 50 records. One free failure and a first wait of 60 seconds
// mean that a record still in the table shows up as a wait.
TEST(LoginThrottle, TableStaysBoundedAndDropsTheQuietestRecordFirst) {
  LoginThrottle throttle(1, 1, std::chrono::seconds(60), 50);
  // The clock moves a millisecond per failure, so the records have distinct ages and it is clear
  // which is the oldest. The whole loop takes half a second, well inside the 60-second wait.
  TimePoint now{};
  throttle.recordFailure("target@x.dk", "10.0.0.1", now);
  for (int index = 0; index < 500; ++index) {
    // The letter repeats after 26 rounds, but the number at the end keeps the 500 addresses apart,
    // so each asks for a record of its own.
    now += std::chrono::milliseconds(1);
    // Addresses of a megabyte each cost one fixed-size record, not their length.
    throttle.recordFailure(std::string(1024 * 1024, static_cast<char>('a' + index % 26)) + std::to_string(index),
                           "10.0.0.1", now);
    // Checked after each failure, so the table may not exceed its bound even for a moment.
    EXPECT_LE(throttle.recordCount(), 50u);
  }
  // The oldest record went to make room; the busy client's record stayed.
  EXPECT_EQ(throttle.secondsToWait("target@x.dk", "10.0.0.2", now), 0);
  // Asked for an account that never failed, so the wait shows the client's record, renewed by each
  // failure, is still there.
  EXPECT_GT(throttle.secondsToWait("someone@x.dk", "10.0.0.1", now), 0);
}

TEST(Migrations, ApplyOnceInOrderAndRefuseDuplicateIds) {
  // Declared before the database and so destroyed after it: the file is no longer in use when the
  // directory object goes.
  testing::TemporaryDirectory directory;
  Database database(directory.path() / "m.db");
  const std::vector<Migration> steps = {
      {"test-001", "CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT)"},
      {"test-002", "ALTER TABLE things ADD COLUMN colour TEXT"},
  };
  database.migrate(steps);
  // Creating the table again would fail in SQLite, so a second call without an exception shows
  // that applied steps are skipped by id.
  database.migrate(steps);  // a second start changes nothing
  auto extended = steps;
  extended.push_back({"test-003", "INSERT INTO things (name, colour) VALUES ('a', 'red')"});
  // Only the third step is new. It needs the column from the second, and the count of 1 below
  // shows that it ran exactly once.
  database.migrate(extended);
  const auto rows = database.read([](Connection& connection) {
    auto count = connection.query("SELECT COUNT(*) FROM things WHERE colour = 'red'");
    count.step();
    return count.integer(0);
  });
  EXPECT_EQ(rows, 1);

  // Two steps with one id are refused as a programming error, since the second could not be told
  // from one already applied.
  EXPECT_THROW(database.migrate({{"dup", "SELECT 1"}, {"dup", "SELECT 2"}}), std::logic_error);
  // A failing step leaves no trace and is tried again at the next start.
  EXPECT_THROW(database.migrate({{"test-004", "CREATE TABLE half (id); BROKEN SQL"}}), std::exception);
  const auto recorded = database.read([](Connection& connection) {
    // The first statement of the failed step is valid on its own, so finding no such table shows
    // it was rolled back with the broken one.
    auto found = connection.query("SELECT COUNT(*) FROM sqlite_master WHERE name = 'half'");
    found.step();
    return found.integer(0);
  });
  EXPECT_EQ(recorded, 0);
}

TEST(Migrations, TheServiceSchemaAppliesToAnEmptyFile) {
  testing::TemporaryDirectory directory;
  Database database(directory.path() / "s.db");
  EXPECT_NO_THROW(database.migrate(allMigrations()));
  // The second call stands for a restart on a file that already has the full schema.
  EXPECT_NO_THROW(database.migrate(allMigrations()));
}

TEST(EmailAddress, NormalizesAndValidates) {
  // Spaces and tabs around the address go, and both the name and the domain become lower case.
  EXPECT_EQ(normalizeEmail("  Ann@Example.DK\t"), "ann@example.dk");
  struct Case {
    const char* address;
    bool valid;
  };
  // The domain needs a dot with text on both sides of it, so "example", ".dk" and "example.dk."
  // fail. A second @, a space or a missing name fails too, while dots and a plus in the name are
  // fine.
  const Case cases[] = {{"ann@example.dk", true}, {"a.b+c@sub.example.co.uk", true}, {"ann@example", false},
                        {"@example.dk", false},   {"ann@.dk", false},                  {"ann@example.dk.", false},
                        {"an n@example.dk", false}, {"ann@@example.dk", false},        {"", false}};
  for (const auto& each : cases) EXPECT_EQ(isValidEmail(each.address), each.valid) << each.address;
}

TEST(CommandLine, ParsesEverySettingAndDerivesThePublicUrl) {
  // --allow-origin is given twice and both values are kept; the second does not replace the first.
  const auto parsed = parseCommandLine({"--listen", "[::1]:9000", "--db", "/tmp/x.db", "--demo", "--allow-origin",
                                        "http://127.0.0.1:4000", "--allow-origin", "http://localhost:5000",
                                        "--access-token-ttl", "120", "--login-free-attempts", "3",
                                        "--sync-step-delay", "250"});
  const auto& settings = parsed.settings;
  // The brackets around an IPv6 host only separate it from the port. They are taken off here and
  // put back in the public URL below, which is built from host and port when none is given.
  EXPECT_EQ(settings.listenHost, "::1");
  EXPECT_EQ(settings.listenPort, 9000);
  EXPECT_EQ(settings.databasePath, "/tmp/x.db");
  EXPECT_TRUE(settings.demo);
  EXPECT_EQ(settings.allowedOrigins.size(), 2u);
  EXPECT_EQ(settings.accessTokenSeconds, 120);
  EXPECT_EQ(settings.loginFreeAttempts, 3);
  EXPECT_EQ(settings.syncStepDelayMilliseconds, 250);
  EXPECT_EQ(settings.publicUrl, "http://[::1]:9000");
  // A given public URL wins over the derived one and loses its trailing slash, so paths can be
  // added to it without a double slash.
  EXPECT_EQ(parseCommandLine({"--db", "a", "--public-url", "https://x.example/"}).settings.publicUrl,
            "https://x.example");
  EXPECT_TRUE(parseCommandLine({"--help"}).showHelp);
  // An option without its value, zero threads and a negative delay each throw instead of falling
  // back to a default.
  EXPECT_THROW(parseCommandLine({"--db"}), std::invalid_argument);
  EXPECT_THROW(parseCommandLine({"--db", "a", "--threads", "0"}), std::invalid_argument);
  EXPECT_THROW(parseCommandLine({"--db", "a", "--sync-step-delay", "-1"}), std::invalid_argument);
}

}  // namespace
}  // namespace norva
