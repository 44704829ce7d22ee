#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace norva {

namespace {

long long parseNumber(const std::string& option, const std::string& text, long long minimum,
                      long long maximum) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum ||
      value > maximum) {
    throw std::invalid_argument(option + " expects a whole number from " +
                                std::to_string(minimum) + " to " + std::to_string(maximum));
  }
  return value;
}

// "127.0.0.1:8787", "localhost:0" or "[::1]:8787".
void parseListen(const std::string& text, ServiceSettings& settings) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) {
    throw std::invalid_argument("--listen expects HOST:PORT, for example 127.0.0.1:8787");
  }
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  settings.listenHost = host;
  settings.listenPort = static_cast<int>(parseNumber("--listen", text.substr(colon + 1), 0, 65535));
}

}  // namespace

std::string defaultPublicUrl(const std::string& host, int port) {
  const bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string usageText() {
  return R"(Usage: norva-service --db PATH [options]
       norva-service import-mail --db PATH --email ACCOUNT PATH...   (see import-mail --help)

  --listen HOST:PORT          address to serve on (default 127.0.0.1:8787; port 0 picks a free one)
  --db PATH                   SQLite database file, created on first start (required)
  --demo                      ensure the demo tenant and user exist
  --demo-email EMAIL          demo user's address (default demo@norva.ai)
  --demo-password PASSWORD    demo user's password (default norva-demo)
  --public-url URL            address users reach the service at (default http://HOST:PORT)
  --allow-origin ORIGIN       another page origin allowed by CORS (repeatable)
  --access-token-ttl SECONDS  lifetime of access tokens (default 3600)
  --refresh-token-ttl SECONDS lifetime of refresh tokens (default 2592000, 30 days)
  --login-free-attempts N     failed sign-ins per address before tries are slowed (default 5)
  --login-delay SECONDS       first wait after those; doubles per failure, max 900 (default 2)
  --consent-state-ttl SECONDS how long a sign-on or mailbox consent page stays usable (default 600)
  --sync-step-delay MS        pause after each step of a mailbox sync (default 0)
  --llm-base-url URL          chat-completions endpoint for drafts (key from NORVA_LLM_API_KEY); default off
  --llm-model NAME            model asked at that endpoint
  --client-free-attempts N    failed password checks per client address before tries are slowed (default 20)
  --password-hash-slots N     password checks hashing at once (default 2; each holds 64 MiB)
  --password-hash-wait-ms MS  how long a check waits for a slot before 429 (default 2000)
  --threads N                 threads running requests (default 64)
  --head-deadline-ms MS       time for a whole request head to arrive (default 10000)
  --idle-timeout-ms MS        how long an idle kept-alive connection stays open (default 5000)
  --max-requests-per-connection N  requests one connection may carry (default 1000)
  --max-connections-per-client N   open connections per client address (default 128)
  --max-upload-bytes N        largest accepted upload (default 26214400, 25 MiB)
  --max-mail-import-bytes N   largest mail file imported through the program (default 2147483648, 2 GiB)
  --allow-private-crawl       let website crawls reach loopback and private addresses (default off)
  --crawl-max-pages N         pages one website crawl reads at most (default 100)
  --crawl-page-timeout-ms MS  time for one crawled page, redirects included (default 20000)
  --help                      show this text
)";
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  auto& settings = result.settings;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& option = arguments[index];
    const auto value = [&]() -> const std::string& {
      if (index + 1 >= arguments.size()) throw std::invalid_argument(option + " needs a value");
      return arguments[++index];
    };
    if (option == "--help" || option == "-h") {
      result.showHelp = true;
    } else if (option == "--listen") {
      parseListen(value(), settings);
    } else if (option == "--db") {
      settings.databasePath = value();
    } else if (option == "--demo") {
      settings.demo = true;
    } else if (option == "--demo-email") {
      settings.demoEmail = value();
    } else if (option == "--demo-password") {
      settings.demoPassword = value();
    } else if (option == "--public-url") {
      settings.publicUrl = value();
    } else if (option == "--allow-origin") {
      settings.allowedOrigins.push_back(value());
    } else if (option == "--access-token-ttl") {
      settings.accessTokenSeconds = parseNumber(option, value(), 1, 7 * 24 * 3600);
    } else if (option == "--refresh-token-ttl") {
      settings.refreshTokenSeconds = parseNumber(option, value(), 60, 365LL * 24 * 3600);
    } else if (option == "--login-free-attempts") {
      settings.loginFreeAttempts = static_cast<int>(parseNumber(option, value(), 1, 1000));
    } else if (option == "--login-delay") {
      settings.loginDelaySeconds = parseNumber(option, value(), 1, 900);
    } else if (option == "--consent-state-ttl") {
      settings.consentStateSeconds = parseNumber(option, value(), 30, 24 * 3600);
    } else if (option == "--sync-step-delay") {
      settings.syncStepDelayMilliseconds = parseNumber(option, value(), 0, 10000);
    } else if (option == "--llm-base-url") {
      settings.llmBaseUrl = value();
      if (settings.llmBaseUrl.rfind("http://", 0) != 0 && settings.llmBaseUrl.rfind("https://", 0) != 0) {
        throw std::invalid_argument("--llm-base-url must start with http:// or https://");
      }
    } else if (option == "--llm-model") {
      settings.llmModel = value();
    } else if (option == "--client-free-attempts") {
      settings.clientFreeAttempts = static_cast<int>(parseNumber(option, value(), 1, 100000));
    } else if (option == "--password-hash-slots") {
      settings.passwordHashSlots = static_cast<std::size_t>(parseNumber(option, value(), 1, 64));
    } else if (option == "--password-hash-wait-ms") {
      settings.passwordHashWaitMilliseconds = parseNumber(option, value(), 0, 60'000);
    } else if (option == "--head-deadline-ms") {
      settings.headDeadlineMilliseconds = parseNumber(option, value(), 50, 600'000);
    } else if (option == "--idle-timeout-ms") {
      settings.idleTimeoutMilliseconds = parseNumber(option, value(), 50, 600'000);
    } else if (option == "--max-requests-per-connection") {
      settings.maxRequestsPerConnection = static_cast<std::size_t>(parseNumber(option, value(), 1, 1'000'000));
    } else if (option == "--max-connections-per-client") {
      settings.maxConnectionsPerClient = static_cast<std::size_t>(parseNumber(option, value(), 1, 100'000));
    } else if (option == "--threads") {
      settings.threads = static_cast<std::size_t>(parseNumber(option, value(), 1, 1024));
    } else if (option == "--max-upload-bytes") {
      settings.maxUploadBytes =
          static_cast<std::size_t>(parseNumber(option, value(), 1024, 1LL << 32));
    } else if (option == "--max-mail-import-bytes") {
      settings.maxMailImportBytes = static_cast<std::size_t>(parseNumber(option, value(), 1024, 1LL << 40));
    } else if (option == "--allow-private-crawl") {
      settings.allowPrivateCrawl = true;
    } else if (option == "--crawl-max-pages") {
      settings.crawlMaxPages = static_cast<int>(parseNumber(option, value(), 1, 10'000));
    } else if (option == "--crawl-page-timeout-ms") {
      settings.crawlPageTimeoutMilliseconds = parseNumber(option, value(), 100, 600'000);
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  if (!result.showHelp && settings.databasePath.empty()) {
    throw std::invalid_argument("--db PATH is required");
  }
  if (settings.publicUrl.empty()) settings.publicUrl = defaultPublicUrl(settings.listenHost, settings.listenPort);
  while (!settings.publicUrl.empty() && settings.publicUrl.back() == '/') settings.publicUrl.pop_back();
  return result;
}

}  // namespace norva
