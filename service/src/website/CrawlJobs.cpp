/*
 * Runs queued website crawls and reports how far each has come. start queues a source id; the
 * queue's worker calls run, which marks the source as crawling, crawls the site while observer
 * callbacks update the progress in memory, and then stores the passages or the failure. progress
 * answers from that memory if it can and otherwise builds a record from the database. Callers and
 * worker share the progress and cancellation containers under one mutex, which is not held during
 * the crawl or the database work.
 */
#include "website/CrawlJobs.h"

#include <algorithm>

#include "core/ServiceContext.h"
#include "db/Database.h"
#include "website/WebsiteStore.h"

namespace norva::website {

namespace {

constexpr std::size_t keptRecentPages = 10;

// The share of the bar each phase ends at; reading pages takes nearly all the time.
constexpr int crawledShare = 85;
constexpr int processingShare = 90;
constexpr int embeddingShare = 95;

}  // namespace

CrawlJobs::CrawlJobs(ServiceContext& context, Resolver resolve)
    : context_(context), resolve_(std::move(resolve)), queue_([this](Job& job) {
        // An exception from run ends only this job. It is recorded in the database as well as in
        // memory, so the source does not stay marked as crawling and get picked up as unfinished
        // later.
        try {
          run(job.sourceId);
        } catch (const std::exception& error) {
          const auto message = std::string("The crawl failed: ") + error.what();
          context_.database.transaction([&](Connection& connection) {
            WebsiteStore::markFailed(connection, job.sourceId, message, context_.clock());
          });
          update(job.sourceId, [&](Progress& progress) {
            progress.phase = "failed";
            progress.error = message;
          });
        }
      }) {
  // This runs in the constructor body, when the mutex and both containers already exist, because
  // the worker may take the first job at once.
  for (const auto& id : context_.database.read([](Connection& connection) { return WebsiteStore::unfinished(connection); })) {
    start(id);
  }
}

// Page count and depth belong to the source; page size, timeouts and the permission for private
// addresses come from the service settings.
CrawlLimits CrawlJobs::limitsFor(int maxPages, int maxDepth) const {
  const auto& settings = context_.settings;
  CrawlLimits limits;
  limits.maxPages = maxPages;
  limits.maxDepth = maxDepth;
  limits.maxPageBytes = settings.crawlMaxPageBytes;
  limits.connectTimeout = std::chrono::milliseconds(settings.crawlConnectTimeoutMilliseconds);
  limits.readTimeout = std::chrono::milliseconds(settings.crawlReadTimeoutMilliseconds);
  limits.pageTimeout = std::chrono::milliseconds(settings.crawlPageTimeoutMilliseconds);
  limits.allowPrivateAddresses = settings.allowPrivateCrawl;
  return limits;
}

void CrawlJobs::start(const std::string& sourceId) {
  {
    std::lock_guard lock(mutex_);
    // Both erasures have to come before the push. Otherwise the worker could take the job, still
    // see an old cancellation and drop the new crawl.
    cancelled_.erase(sourceId);
    progress_.erase(sourceId);  // a recrawl starts from "queued"; the database says the rest
  }
  queue_.push({sourceId});
}

void CrawlJobs::cancel(const std::string& sourceId) {
  std::lock_guard lock(mutex_);
  // The mark stays until start clears it, so it also stops a job that is still waiting in the
  // queue. With the progress record gone, later calls of update for this source do nothing.
  cancelled_.insert(sourceId);
  progress_.erase(sourceId);
}

bool CrawlJobs::cancelled(const std::string& sourceId) {
  std::lock_guard lock(mutex_);
  return cancelled_.count(sourceId) > 0;
}

// `change` runs with the mutex held, so it must not call cancelled, start or anything else that
// locks it: std::mutex is not recursive. A missing record is left missing, which keeps a cancelled
// crawl from bringing its own record back.
void CrawlJobs::update(const std::string& sourceId, const std::function<void(Progress&)>& change) {
  std::lock_guard lock(mutex_);
  const auto found = progress_.find(sourceId);
  if (found != progress_.end()) change(found->second);
}

void CrawlJobs::run(const std::string& sourceId) {
  // Reading the source and marking it happen in one transaction. The copy returned here serves the
  // rest of the run; when there is nothing to crawl, nothing is marked and the job ends.
  const auto source = context_.database.transaction([&](Connection& connection) {
    auto found = WebsiteStore::toCrawl(connection, sourceId);
    if (found) WebsiteStore::markCrawling(connection, sourceId, context_.clock());
    return found;
  });
  if (!source || cancelled(sourceId)) return;
  const auto start = parseAddress(source->url).address;
  {
    std::lock_guard lock(mutex_);
    auto& progress = progress_[sourceId];
    // Assigning a fresh record clears counts and errors of an earlier run. An address that cannot
    // be parsed still gets a record, with an empty domain, so that the failure below can be shown.
    progress = Progress{};
    progress.owner = source->identity;
    progress.phase = "discovering";
    progress.domain = start ? siteDomain(start->host) : "";
  }
  CrawlResult crawl;
  if (!start) {
    crawl.error = "The address is not a valid web address";
  } else {
    CrawlObserver observer;
    observer.discovered = [&](int discovered) {
      // The estimate only grows: a lower number reported later is ignored.
      update(sourceId, [&](Progress& progress) { progress.estimatedTotal = std::max(progress.estimatedTotal, discovered); });
    };
    observer.pageDone = [&](const CrawledPage& page) {
      update(sourceId, [&](Progress& progress) {
        progress.phase = "crawling";
        ++progress.pagesCrawled;
        progress.chunksCreated += static_cast<int>(page.passages.size());
        progress.estimatedTotal = std::max(progress.estimatedTotal, progress.pagesCrawled);
        // Integer arithmetic: 12 pages of an estimated 40 give 85 * 12 / 40 = 25. The line above
        // keeps the estimate at or above the pages read, so this phase cannot pass 85.
        progress.percent = crawledShare * progress.pagesCrawled / std::max(1, progress.estimatedTotal);
        ++progress.categories[page.category];
        progress.recentPages.insert(progress.recentPages.begin(),
                                    nlohmann::json{{"url", page.url},
                                                   {"title", page.title},
                                                   {"category", page.category},
                                                   {"chunks", page.passages.size()}});
        // The new page went in at the front, so the last entry is the oldest. The eleventh page
        // pushes out the first.
        if (progress.recentPages.size() > keptRecentPages) progress.recentPages.erase(progress.recentPages.end() - 1);
      });
    };
    // cancelled locks the mutex, so the crawler must be able to call this outside update.
    observer.shouldStop = [&] { return queue_.stopping().load() || cancelled(sourceId); };
    crawl = crawlSite(*start, limitsFor(source->maxPages, source->maxDepth), resolve_, observer);
  }
  // Stopped by the service's end: left "crawling", so the next start crawls again. Stopped by a
  // delete: the source is gone.
  if (queue_.stopping().load() || cancelled(sourceId)) return;
  const auto now = context_.clock();
  // An invalid address and a failed crawl both end here, before replacePassages, so the stored
  // passages are not replaced.
  if (!crawl.error.empty()) {
    context_.database.transaction(
        [&](Connection& connection) { WebsiteStore::markFailed(connection, sourceId, crawl.error, now); });
    update(sourceId, [&](Progress& progress) {
      progress.phase = "failed";
      progress.error = crawl.error;
    });
    return;
  }
  update(sourceId, [&](Progress& progress) {
    progress.phase = "processing";
    progress.percent = processingShare;
  });
  update(sourceId, [&](Progress& progress) {
    progress.phase = "embedding";
    progress.percent = embeddingShare;
  });
  // A false result means nothing was stored; the job then ends without reporting "completed".
  const bool stored = context_.database.transaction(
      [&](Connection& connection) { return WebsiteStore::replacePassages(connection, sourceId, *source, crawl, now); });
  if (!stored) return;
  update(sourceId, [&](Progress& progress) {
    progress.phase = "completed";
    progress.percent = 100;
    progress.totalPages = crawl.pagesCrawled;
    progress.totalChunks = 0;
    // Counted anew from the final result, independent of the running chunk count.
    for (const auto& page : crawl.pages) progress.totalChunks += static_cast<int>(page.passages.size());
  });
}

nlohmann::json CrawlJobs::progressJson(const Progress& progress) {
  return nlohmann::json{{"phase", progress.phase},
                        {"domain", progress.domain},
                        {"estimated_total", progress.estimatedTotal},
                        {"pages_crawled", progress.pagesCrawled},
                        {"chunks_created", progress.chunksCreated},
                        {"progress_percent", std::clamp(progress.percent, 0, 100)},
                        {"recent_pages", progress.recentPages},
                        {"categories_found", progress.categories},
                        {"total_pages", progress.totalPages},
                        {"total_chunks", progress.totalChunks},
                        {"error", progress.error.empty() ? nlohmann::json(nullptr) : nlohmann::json(progress.error)}};
}

// The records in memory are looked up by source id alone. The database lookup with the caller's
// identity therefore has to come first, as it decides whether the caller may see the source.
std::optional<nlohmann::json> CrawlJobs::progress(const Identity& identity, const std::string& sourceId) {
  const auto now = context_.clock();
  auto source = context_.database.read(
      [&](Connection& connection) { return WebsiteStore::find(connection, identity, sourceId, now); });
  if (!source) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    const auto found = progress_.find(sourceId);
    // A "pending" source may still have the record of its previous crawl in memory. Skipping it
    // keeps an old "completed" from showing while the new crawl waits.
    if (found != progress_.end() && (*source)["status"] != "pending") return progressJson(found->second);
  }
  // No crawl of this source ran since the service started (or it is waiting its turn): the
  // record of the last one.
  Progress progress;
  progress.domain = (*source)["domain"].get<std::string>();
  const auto status = (*source)["status"].get<std::string>();
  const auto pages = static_cast<int>((*source)["pages_crawled"].get<std::int64_t>());
  const auto chunks = static_cast<int>((*source)["total_chunks"].get<std::int64_t>());
  if (status == "pending") {
    progress.phase = "queued";
  } else if (status == "crawling") {
    progress.phase = "crawling";
  } else if (status == "failed") {
    progress.phase = "failed";
    // The column may hold null, and reading that as a string would throw.
    progress.error = (*source)["crawl_error"].is_string() ? (*source)["crawl_error"].get<std::string>() : "";
  } else {
    progress.phase = "completed";
    progress.percent = 100;
    // Any status other than the three above is reported as completed. The estimate is set to the
    // pages read, so 12 stored pages show as 12 of 12.
    progress.pagesCrawled = progress.totalPages = progress.estimatedTotal = pages;
    progress.chunksCreated = progress.totalChunks = chunks;
    const auto categories = context_.database.read(
        [&](Connection& connection) { return WebsiteStore::categories(connection, sourceId); });
    for (const auto& [name, count] : categories.items()) progress.categories[name] = count.get<int>();
  }
  return progressJson(progress);
}

}  // namespace norva::website
