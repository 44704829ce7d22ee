#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BackgroundJobs.h"
#include "http/Identity.h"
#include "website/AddressCheck.h"
#include "website/Crawler.h"

namespace norva {
struct ServiceContext;
}

// Website crawls run one after the other on a background thread. While a crawl runs its progress
// lives here; the source's status, counts and passages live in the database, written once at the
// end, so a failed or interrupted crawl leaves the last good passages in place. Crawls the
// service was stopped in the middle of start again with the next start.
namespace norva::website {

class CrawlJobs {
 public:
  explicit CrawlJobs(ServiceContext& context, Resolver resolve = systemResolver());

  // Queues a crawl of a source already marked "pending".
  void start(const std::string& sourceId);
  // The crawl of a deleted source stops at its next page and writes nothing.
  void cancel(const std::string& sourceId);
  // The progress record of the screens; none when the source is not the caller's.
  std::optional<nlohmann::json> progress(const Identity& identity, const std::string& sourceId);

  CrawlLimits limitsFor(int maxPages, int maxDepth) const;

 private:
  struct Job {
    std::string sourceId;
  };
  struct Progress {
    Identity owner;
    std::string phase = "queued";
    std::string domain;
    int estimatedTotal = 0;
    int pagesCrawled = 0;
    int chunksCreated = 0;
    int percent = 0;
    nlohmann::json recentPages = nlohmann::json::array();  // newest first
    std::map<std::string, int> categories;
    int totalPages = 0;
    int totalChunks = 0;
    std::string error;
  };

  void run(const std::string& sourceId);
  void update(const std::string& sourceId, const std::function<void(Progress&)>& change);
  bool cancelled(const std::string& sourceId);
  static nlohmann::json progressJson(const Progress& progress);

  ServiceContext& context_;
  Resolver resolve_;
  std::mutex mutex_;
  std::map<std::string, Progress> progress_;
  std::set<std::string> cancelled_;
  WorkQueue<Job> queue_;  // last: its worker uses everything above
};

}  // namespace norva::website
