#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace norva {

// Every setting of the service with its documented default (see service/README.md).
struct ServiceSettings {
  std::string listenHost = "127.0.0.1";
  int listenPort = 8787;
  std::filesystem::path databasePath;
  // The address users and browsers reach the service at; defaults to http://<listen address>.
  std::string publicUrl;
  std::vector<std::string> allowedOrigins;

  bool demo = false;
  std::string demoEmail = "demo@norva.ai";
  std::string demoPassword = "norva-demo";

  std::int64_t accessTokenSeconds = 3600;
  std::int64_t refreshTokenSeconds = 30 * 24 * 3600;
  // Failed sign-ins per address before each further try must wait; the wait starts at
  // loginDelaySeconds and doubles per failure, up to 15 minutes.
  int loginFreeAttempts = 5;
  std::int64_t loginDelaySeconds = 2;
  // How long a consent page handed out by an authorize call stays usable.
  std::int64_t consentStateSeconds = 600;

  // A pause after each step of a mailbox sync that moves its progress: the demo mailbox is
  // imported in a moment, a real one takes minutes; tests and demos use it to see the sync run.
  std::int64_t syncStepDelayMilliseconds = 0;

  // An OpenAI-compatible chat-completions endpoint for drafts ("https://host/v1"); empty: the
  // built-in writer only. The key comes from the environment (NORVA_LLM_API_KEY), never a flag,
  // so that it shows in no process list and no log.
  std::string llmBaseUrl;
  std::string llmModel;
  std::string llmApiKey;

  // How long a password check waits for one of the hashing slots (each argon2id run holds
  // 64 MiB) before the request is answered 429; the slots themselves.
  std::size_t passwordHashSlots = 2;
  std::int64_t passwordHashWaitMilliseconds = 2000;
  // Failed password checks from one client address (any account) before its tries must wait.
  int clientFreeAttempts = 20;

  std::size_t threads = 64;
  // Connection limits against slow and idle clients (see http/HttpServer.h).
  std::int64_t headDeadlineMilliseconds = 10'000;
  std::int64_t idleTimeoutMilliseconds = 5'000;
  std::size_t maxRequestsPerConnection = 1000;
  std::size_t maxConnectionsPerClient = 128;
  std::size_t maxUploadBytes = 25 * 1024 * 1024;
  // Mail files (mbox, .eml) brought into the program: large, so streamed to disk.
  std::size_t maxMailImportBytes = std::size_t{2} * 1024 * 1024 * 1024;
  // Contact files (CSV) are read whole, in memory.
  std::size_t maxContactImportBytes = 10 * 1024 * 1024;

  // Website crawls. Loopback, private and link-local addresses are refused unless allowed (tests
  // and a site on the own network); the other limits bound what one crawl may cost.
  bool allowPrivateCrawl = false;
  int crawlMaxPages = 100;
  int crawlMaxDepth = 3;
  std::size_t crawlMaxPageBytes = 2 * 1024 * 1024;
  std::int64_t crawlConnectTimeoutMilliseconds = 5'000;
  std::int64_t crawlReadTimeoutMilliseconds = 10'000;
  std::int64_t crawlPageTimeoutMilliseconds = 20'000;
};

}  // namespace norva
