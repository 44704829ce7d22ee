#include "TestService.h"

#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <stdexcept>

namespace norva::testing {

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "norva-service-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

httplib::Headers Session::headers() const {
  return {{"Authorization", "Bearer " + token}, {"X-Tenant-ID", tenantId}, {"X-User-ID", userId}};
}

namespace {

ServiceSettings testSettings(const std::filesystem::path& directory,
                             const std::function<void(ServiceSettings&)>& adjust) {
  ServiceSettings settings;
  settings.listenPort = 0;
  settings.databasePath = directory / "service.db";
  settings.threads = 4;
  if (adjust) adjust(settings);
  return settings;
}

}  // namespace

TestService::TestService(const std::function<void(ServiceSettings&)>& adjust)
    : ignoreBrokenPipes_((signal(SIGPIPE, SIG_IGN), true)),
      app_(std::make_unique<ServiceApp>(
          testSettings(directory_.path(), adjust),
          [this] { return std::chrono::system_clock::now() + std::chrono::seconds(offsetSeconds_.load()); },
          [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
          })),
      port_(app_->bind()),
      runner_([this] { app_->run(); }),
      client_("127.0.0.1", port_) {
  client_.set_connection_timeout(5);
  client_.set_read_timeout(10);
}

TestService::~TestService() {
  app_->stop();
  runner_.join();
}

httplib::Result TestService::get(const std::string& path, const httplib::Headers& headers) {
  return client_.Get(path, headers);
}

httplib::Result TestService::post(const std::string& path, const nlohmann::json& body,
                                  const httplib::Headers& headers) {
  return client_.Post(path, headers, body.dump(), "application/json");
}

httplib::Result TestService::patch(const std::string& path, const nlohmann::json& body,
                                   const httplib::Headers& headers) {
  return client_.Patch(path, headers, body.dump(), "application/json");
}

httplib::Result TestService::remove(const std::string& path, const httplib::Headers& headers) {
  return client_.Delete(path, headers);
}

Session TestService::signUp(const std::string& name) {
  static std::atomic<int> counter{0};
  Session session;
  session.email = "user" + std::to_string(++counter) + "-" + std::to_string(port_) + "@example.com";
  session.password = "correct horse battery";
  const auto result = post("/api/auth/signup", {{"email", session.email},
                                                {"password", session.password},
                                                {"name", name},
                                                {"tenant_name", name + " ApS"},
                                                {"accept_terms", true},
                                                {"terms_version", "1.0"}});
  if (!result || result->status != 201) {
    throw std::runtime_error("sign-up failed: " + (result ? result->body : std::string("no answer")));
  }
  const auto answer = json(result);
  session.token = answer.at("token");
  session.refreshToken = answer.at("refresh_token");
  session.tenantId = answer.at("tenant_id");
  session.userId = answer.at("user_id");
  return session;
}

std::vector<std::string> TestService::logLines() {
  std::lock_guard lock(logMutex_);
  return log_;
}

nlohmann::json json(const httplib::Result& result) {
  if (!result) throw std::runtime_error("no answer");
  return nlohmann::json::parse(result->body);
}

}  // namespace norva::testing
