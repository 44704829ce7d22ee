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

TEST(LoginThrottle, FreeAttemptsThenDoublingWaitsCappedAtFifteenMinutes) {
  LoginThrottle throttle(3, std::chrono::seconds(2));
  const TimePoint start{};
  for (int failure = 0; failure < 3; ++failure) {
    EXPECT_EQ(throttle.secondsToWait("a@x.dk", start), 0);
    throttle.recordFailure("a@x.dk", start);
  }
  EXPECT_EQ(throttle.secondsToWait("a@x.dk", start), 2);
  EXPECT_EQ(throttle.secondsToWait("b@x.dk", start), 0);
  std::int64_t expected = 2;
  TimePoint now = start;
  for (int failure = 4; failure < 20; ++failure) {
    now += std::chrono::seconds(expected);
    throttle.recordFailure("a@x.dk", now);
    expected = std::min<std::int64_t>(expected * 2, 900);
    EXPECT_EQ(throttle.secondsToWait("a@x.dk", now), expected) << failure;
  }
  // An hour of quiet forgets the address.
  now += std::chrono::hours(2);
  throttle.recordFailure("a@x.dk", now);
  EXPECT_EQ(throttle.secondsToWait("a@x.dk", now), 0);
}

TEST(Migrations, ApplyOnceInOrderAndRefuseDuplicateIds) {
  testing::TemporaryDirectory directory;
  Database database(directory.path() / "m.db");
  const std::vector<Migration> steps = {
      {"test-001", "CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT)"},
      {"test-002", "ALTER TABLE things ADD COLUMN colour TEXT"},
  };
  database.migrate(steps);
  database.migrate(steps);  // a second start changes nothing
  auto extended = steps;
  extended.push_back({"test-003", "INSERT INTO things (name, colour) VALUES ('a', 'red')"});
  database.migrate(extended);
  const auto rows = database.read([](Connection& connection) {
    auto count = connection.query("SELECT COUNT(*) FROM things WHERE colour = 'red'");
    count.step();
    return count.integer(0);
  });
  EXPECT_EQ(rows, 1);

  EXPECT_THROW(database.migrate({{"dup", "SELECT 1"}, {"dup", "SELECT 2"}}), std::logic_error);
  // A failing step leaves no trace and is tried again at the next start.
  EXPECT_THROW(database.migrate({{"test-004", "CREATE TABLE half (id); BROKEN SQL"}}), std::exception);
  const auto recorded = database.read([](Connection& connection) {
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
  EXPECT_NO_THROW(database.migrate(allMigrations()));
}

TEST(EmailAddress, NormalizesAndValidates) {
  EXPECT_EQ(normalizeEmail("  Ann@Example.DK\t"), "ann@example.dk");
  struct Case {
    const char* address;
    bool valid;
  };
  const Case cases[] = {{"ann@example.dk", true}, {"a.b+c@sub.example.co.uk", true}, {"ann@example", false},
                        {"@example.dk", false},   {"ann@.dk", false},                  {"ann@example.dk.", false},
                        {"an n@example.dk", false}, {"ann@@example.dk", false},        {"", false}};
  for (const auto& each : cases) EXPECT_EQ(isValidEmail(each.address), each.valid) << each.address;
}

TEST(CommandLine, ParsesEverySettingAndDerivesThePublicUrl) {
  const auto parsed = parseCommandLine({"--listen", "[::1]:9000", "--db", "/tmp/x.db", "--demo", "--allow-origin",
                                        "http://127.0.0.1:4000", "--allow-origin", "http://localhost:5000",
                                        "--access-token-ttl", "120", "--login-free-attempts", "3",
                                        "--sync-step-delay", "250"});
  const auto& settings = parsed.settings;
  EXPECT_EQ(settings.listenHost, "::1");
  EXPECT_EQ(settings.listenPort, 9000);
  EXPECT_EQ(settings.databasePath, "/tmp/x.db");
  EXPECT_TRUE(settings.demo);
  EXPECT_EQ(settings.allowedOrigins.size(), 2u);
  EXPECT_EQ(settings.accessTokenSeconds, 120);
  EXPECT_EQ(settings.loginFreeAttempts, 3);
  EXPECT_EQ(settings.syncStepDelayMilliseconds, 250);
  EXPECT_EQ(settings.publicUrl, "http://[::1]:9000");
  EXPECT_EQ(parseCommandLine({"--db", "a", "--public-url", "https://x.example/"}).settings.publicUrl,
            "https://x.example");
  EXPECT_TRUE(parseCommandLine({"--help"}).showHelp);
  EXPECT_THROW(parseCommandLine({"--db"}), std::invalid_argument);
  EXPECT_THROW(parseCommandLine({"--db", "a", "--threads", "0"}), std::invalid_argument);
  EXPECT_THROW(parseCommandLine({"--db", "a", "--sync-step-delay", "-1"}), std::invalid_argument);
}

}  // namespace
}  // namespace norva
