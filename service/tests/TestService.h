#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ServiceApp.h"

namespace norva::testing {

// A private directory under the system's temp dir, removed with everything in it.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A signed-in account as the UI holds it.
struct Session {
  std::string email;
  std::string password;
  std::string token;
  std::string refreshToken;
  std::string tenantId;
  std::string userId;

  httplib::Headers headers() const;  // bearer token plus the tenant and user headers
};

// The whole service in this process on a free loopback port, with a fresh database and a clock
// the test can move forward.
class TestService {
 public:
  explicit TestService(const std::function<void(ServiceSettings&)>& adjust = {});
  ~TestService();

  httplib::Client& client() { return client_; }
  int port() const { return port_; }
  ServiceApp& app() { return *app_; }

  httplib::Result get(const std::string& path, const httplib::Headers& headers = {});
  httplib::Result post(const std::string& path, const nlohmann::json& body,
                       const httplib::Headers& headers = {});
  httplib::Result patch(const std::string& path, const nlohmann::json& body,
                        const httplib::Headers& headers = {});
  httplib::Result remove(const std::string& path, const httplib::Headers& headers = {});

  // Signs up a new account with a unique address (and so a new tenant).
  Session signUp(const std::string& name = "Test User");
  void advanceClock(std::chrono::seconds step) { offsetSeconds_ += step.count(); }
  // Moves the service's clock to `instant` (to the second), for tests about a particular moment.
  void setClock(std::chrono::system_clock::time_point instant) {
    offsetSeconds_ = std::chrono::duration_cast<std::chrono::seconds>(instant - std::chrono::system_clock::now()).count();
  }
  std::vector<std::string> logLines();

 private:
  TemporaryDirectory directory_;
  std::atomic<long long> offsetSeconds_{0};
  std::mutex logMutex_;
  std::vector<std::string> log_;
  // A client writing to a connection the service closed gets an error, not SIGPIPE.
  bool ignoreBrokenPipes_;
  std::unique_ptr<ServiceApp> app_;
  int port_ = 0;
  std::thread runner_;
  httplib::Client client_;
};

nlohmann::json json(const httplib::Result& result);

}  // namespace norva::testing
