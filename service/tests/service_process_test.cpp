// The real program: command line, first start, demo account, log lines and a clean stop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "TestService.h"

namespace norva::testing {
namespace {

// The program as a child process with its standard output and error in one pipe.
class ServiceProcess {
 public:
  explicit ServiceProcess(std::vector<std::string> arguments) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      dup2(pipeEnds[1], STDERR_FILENO);
      std::vector<char*> argv;
      std::string program = NORVA_SERVICE_BINARY;
      argv.push_back(program.data());
      for (auto& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
  }

  ~ServiceProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(output_);
  }

  // Reads output until `pattern` matches a line; returns that line's match, or empty on timeout.
  std::smatch waitForLine(const std::regex& pattern, std::chrono::seconds timeout = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t searched = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto end = text_.find('\n', searched); end != std::string::npos; end = text_.find('\n', searched)) {
        lines_.push_back(text_.substr(searched, end - searched));
        searched = end + 1;
        std::smatch match;
        if (std::regex_search(lines_.back(), match, pattern)) return match;
      }
      if (!readSome(deadline)) break;
    }
    return {};
  }

  // Waits for the exit and returns its status code; reads the rest of the output.
  int waitForExit(std::chrono::seconds timeout = std::chrono::seconds(60)) {
    int status = 0;
    // A program that never stops fails the test instead of hanging the whole run.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return -2;
      readSome(std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    }
    exited_ = true;
    while (readSome(std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void signal(int number) { kill(pid_, number); }
  const std::string& output() const { return text_; }
  pid_t pid() const { return pid_; }

 private:
  bool readSome(std::chrono::steady_clock::time_point deadline) {
    pollfd descriptor{output_, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const auto count = read(output_, buffer, sizeof buffer);
    if (count <= 0) return false;
    text_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  pid_t pid_ = -1;
  int output_ = -1;
  bool exited_ = false;
  std::string text_;
  std::vector<std::string> lines_;
};

const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+))");

TEST(ServiceProcess, CreatesTheDatabaseServesTheDemoAccountAndStopsCleanlyOnSigterm) {
  TemporaryDirectory directory;
  const auto database = directory.path() / "nested" / "service.db";
  ServiceProcess process({"--listen", "127.0.0.1:0", "--db", database.string(), "--demo"});
  const auto match = process.waitForLine(listening);
  ASSERT_FALSE(match.empty()) << process.output();
  EXPECT_NE(process.output().find("Demo sign-in: demo@norva.ai / norva-demo"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(database));
  EXPECT_EQ(std::filesystem::status(database).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);

  httplib::Client client("127.0.0.1", std::stoi(match[1]));
  client.set_read_timeout(std::chrono::seconds(30));
  const auto health = client.Get("/api/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(json(health)["service"], "norva-service");
  const auto login = client.Post("/api/auth/login", R"({"email":"demo@norva.ai","password":"norva-demo"})",
                                 "application/json");
  ASSERT_TRUE(login);
  ASSERT_EQ(login->status, 200) << login->body;
  const std::string token = json(login)["token"];
  client.Get("/api/auth/profile?secret=query-text", {{"Authorization", "Bearer " + token}});

  process.signal(SIGTERM);
  EXPECT_EQ(process.waitForExit(), 0) << process.output();
  const auto& output = process.output();
  EXPECT_NE(output.find("POST /api/auth/login 200 "), std::string::npos) << output;
  EXPECT_NE(output.find("GET /api/auth/profile 200 "), std::string::npos) << output;
  for (const std::string& secret : {token, std::string("query-text"), std::string(json(login)["refresh_token"])}) {
    EXPECT_EQ(output.find(secret), std::string::npos);
  }

  // A second start finds the database, keeps the demo account and does not create it twice.
  ServiceProcess again({"--listen", "127.0.0.1:0", "--db", database.string(), "--demo"});
  ASSERT_FALSE(again.waitForLine(listening).empty()) << again.output();
  again.signal(SIGINT);
  EXPECT_EQ(again.waitForExit(), 0);
}

TEST(ServiceProcess, RefusesBadCommandLinesWithUsage) {
  TemporaryDirectory directory;
  const auto db = (directory.path() / "x.db").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "127.0.0.1:8787"},             // no --db
      {"--db", db, "--listen", "nohost"},          // no port
      {"--db", db, "--listen", "127.0.0.1:99999"},
      {"--db", db, "--access-token-ttl", "soon"},
      {"--db", db, "--bogus"},
  };
  for (const auto& arguments : cases) {
    ServiceProcess process(arguments);
    EXPECT_EQ(process.waitForExit(), 2) << arguments.back();
    EXPECT_NE(process.output().find("Usage: norva-service"), std::string::npos);
  }
}

TEST(ServiceProcess, ReportsAPortInUse) {
  TemporaryDirectory directory;
  ServiceProcess first({"--listen", "127.0.0.1:0", "--db", (directory.path() / "a.db").string()});
  const auto match = first.waitForLine(listening);
  ASSERT_FALSE(match.empty());
  ServiceProcess second({"--listen", "127.0.0.1:" + match[1].str(), "--db", (directory.path() / "b.db").string()});
  EXPECT_EQ(second.waitForExit(), 1);
  EXPECT_NE(second.output().find("is the port in use?"), std::string::npos) << second.output();
}

// The peak resident memory of a process in KiB (VmHWM).
long peakMemoryKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

TEST(ServiceProcess, ConcurrentFailedSignInsHashOnlyAFewPasswordsAtOnce) {
  TemporaryDirectory directory;
  ServiceProcess process({"--listen", "127.0.0.1:0", "--db", (directory.path() / "service.db").string(),
                          "--password-hash-slots", "2", "--password-hash-wait-ms", "30000",
                          "--login-free-attempts", "1000", "--client-free-attempts", "1000"});
  const auto match = process.waitForLine(listening);
  ASSERT_FALSE(match.empty()) << process.output();
  const int port = std::stoi(match[1]);
  httplib::Client client("127.0.0.1", port);
  const auto signUp = client.Post("/api/auth/signup",
                                  R"({"email":"owner@example.com","password":"a long password","accept_terms":true})",
                                  "application/json");
  ASSERT_TRUE(signUp && signUp->status == 201);
  const long before = peakMemoryKiB(process.pid());  // one hashing already done

  std::vector<std::thread> attackers;
  for (int index = 0; index < 8; ++index) {
    attackers.emplace_back([port, index] {
      httplib::Client attacker("127.0.0.1", port);
      attacker.set_read_timeout(std::chrono::seconds(60));
      for (int round = 0; round < 2; ++round) {
        const std::string email = index % 2 == 0 ? "owner@example.com" : "nobody@example.com";
        attacker.Post("/api/auth/login", R"({"email":")" + email + R"(","password":"wrong password"})",
                      "application/json");
      }
    });
  }
  for (auto& attacker : attackers) attacker.join();
  const long grown = peakMemoryKiB(process.pid()) - before;
  // Each argon2id run holds 64 MiB; eight at once would add some 450 MiB.
  EXPECT_LT(grown, 160 * 1024) << grown << " KiB";
}

}  // namespace
}  // namespace norva::testing
