#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"
#include "website/Crawler.h"

namespace norva {
class Connection;
}

// The user's website sources and the passages their crawls left. Every call is scoped to the
// caller's tenant and user.
namespace norva::website {

// A completed crawl older than this shows as "stale".
inline constexpr std::chrono::hours staleAfter{24 * 30};

struct SourceToCrawl {
  Identity identity;  // the owner
  std::string url;
  int maxPages = 0;
  int maxDepth = 0;
};

class WebsiteStore {
 public:
  // The source record as the screens read it.
  static nlohmann::json list(Connection& connection, const Identity& identity, TimePoint now);
  static std::optional<nlohmann::json> find(Connection& connection, const Identity& identity, const std::string& id,
                                            TimePoint now);
  // None when the user already has a source with this address.
  static std::optional<std::string> create(Connection& connection, const Identity& identity, const std::string& url,
                                           const std::string& domain, int maxPages, int maxDepth, TimePoint now);
  static bool remove(Connection& connection, const Identity& identity, const std::string& id);
  static bool setEnabled(Connection& connection, const Identity& identity, const std::string& id, bool enabled,
                         TimePoint now);
  // The source's status ("pending", "crawling", ...); none when it is not the caller's.
  static std::optional<std::string> status(Connection& connection, const Identity& identity, const std::string& id);
  // Queues a crawl: the status becomes "pending" and the last error goes.
  static void markPending(Connection& connection, const std::string& id, TimePoint now);

  // For the crawl jobs, which act for the owner recorded in the source.
  static std::optional<SourceToCrawl> toCrawl(Connection& connection, const std::string& id);
  static std::vector<std::string> unfinished(Connection& connection);  // pending or crawling, oldest first
  static void markCrawling(Connection& connection, const std::string& id, TimePoint now);
  // Keeps the passages of the last good crawl.
  static void markFailed(Connection& connection, const std::string& id, const std::string& error, TimePoint now);
  // Replaces every passage of the source with the crawl's and marks it completed; call inside a
  // transaction. False (and nothing written) when the source is gone.
  static bool replacePassages(Connection& connection, const std::string& id, const SourceToCrawl& source,
                              const CrawlResult& crawl, TimePoint now);

  // Pages per category of the source's stored passages (each page counted once).
  static nlohmann::json categories(Connection& connection, const std::string& id);
  // Pages of the source with their title, category and passage count, in crawl order.
  static nlohmann::json pages(Connection& connection, const Identity& identity, const std::string& id);
  static nlohmann::json stats(Connection& connection, const Identity& identity, TimePoint now);
};

}  // namespace norva::website
