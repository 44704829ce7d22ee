/*
 * Fetches the pages of one site over HTTP and turns them into text passages with a title and a
 * category. crawlSite() builds a SiteCrawl, whose run() keeps a fixed order: read robots.txt,
 * queue the start page, read the sitemaps, then work through the queue. Each queued address goes
 * to follow(), which calls fetchOnce() once per redirect hop; a body that comes back goes to
 * read(), which puts newly found links at the end of the same queue. visited_ keeps a page from
 * being queued twice, and robots_ must be filled before page addresses are tested against it. A
 * failed start page ends the crawl with an error, while later failures are only counted.
 */
#include "website/Crawler.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "assistant/text_tools.h"
#include "website/PageText.h"
#include "website/Robots.h"

namespace norva::website {

namespace {

using SteadyClock = std::chrono::steady_clock;

// "Text/HTML; charset=utf-8" gives "text/html". Without a semicolon find() returns npos and the
// whole value is kept.
std::string mediaType(const std::string& contentType) {
  auto type = assistant::toLower(contentType.substr(0, contentType.find(';')));
  type.erase(std::remove(type.begin(), type.end(), ' '), type.end());
  return type;
}

bool isHtmlType(const std::string& contentType) {
  const auto type = mediaType(contentType);
  // A response without a Content-Type is taken as HTML, so a server that leaves it out still has
  // its pages read.
  return type.empty() || type == "text/html" || type == "application/xhtml+xml";
}

// Links to files the crawler would only throw away are not even asked for.
bool isFileLink(const WebAddress& address) {
  static constexpr std::array<std::string_view, 36> extensions{
      ".pdf", ".jpg", ".jpeg", ".png", ".gif", ".webp", ".svg", ".ico", ".bmp", ".tif", ".tiff", ".css",
      ".js",  ".json", ".xml", ".rss", ".zip", ".gz",  ".rar", ".7z",  ".tar", ".mp3", ".mp4", ".mov",
      ".avi", ".wav", ".webm", ".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx", ".woff", ".woff2", ".exe"};
  const auto path = assistant::toLower(address.path());
  return std::any_of(extensions.begin(), extensions.end(), [&](std::string_view extension) {
    // The size test must come first: for a path shorter than the extension the subtraction would
    // wrap round.
    return path.size() > extension.size() && path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
  });
}

// Ends a request that outlives its page's time, or that the crawl no longer wants (a deleted
// source, the service stopping): httplib's own timeouts are per read, so a server sending a byte
// now and then would otherwise hold the crawl for ever.
class Watchdog {
 public:
  // The thread keeps client and stop by reference, so both must outlive this object. fetchOnce()
  // declares it after the client, so it is destroyed, and its thread joined, before the client
  // goes.
  Watchdog(httplib::Client& client, SteadyClock::time_point deadline, const std::function<bool()>& stop)
      : thread_([this, &client, deadline, &stop] {
          std::unique_lock lock(mutex_);
          while (!finished_) {
            const auto now = SteadyClock::now();
            if (now >= deadline) {
              expired_ = true;
            } else if (!stop || !stop()) {
              // Sleeps at most 100 ms before asking stop() again, less when the deadline is
              // nearer. The wait releases the mutex, which lets expired() and the destructor in.
              done_.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(100)));
              continue;
            }
            // Reached at the deadline or when stop() says yes. Only the deadline sets expired_, so
            // a slow page can be told from a cancelled crawl.
            client.stop();
            return;
          }
        }) {}
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  ~Watchdog() {
    {
      // The flag is set under the lock so that it cannot change between the thread's test of
      // finished_ and its wait, which would lose the wake-up.
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  bool expired() {
    std::lock_guard lock(mutex_);
    return expired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool expired_ = false;
  std::thread thread_;  // last: it uses the members above
};

struct Fetched {
  // Starts as skipped, so a return before the status has been judged needs to set only the
  // problem.
  enum class Outcome { body, redirect, skipped } outcome = Outcome::skipped;
  // Stays 0 when no response headers arrived, which takes readRobots() to its last branch.
  int status = 0;
  std::string contentType;
  std::string location;
  std::string body;
  Problem problem;      // why it was skipped
  bool refused = false; // the address check said no
};

// Makes one request and leaves a redirect to the caller. The host check runs on every call, so
// each hop of a chain is checked anew, while the deadline is shared by the whole chain.
Fetched fetchOnce(const WebAddress& address, const CrawlLimits& limits, const Resolver& resolve,
                  SteadyClock::time_point deadline, bool htmlOnly, const std::function<bool()>& stop) {
  Fetched result;
  const auto check = checkHost(address.host, limits.allowPrivateAddresses, resolve);
  if (!check.problem.empty()) {
    result.problem = check.problem;
    result.refused = true;
    return result;
  }
  const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
  if (remaining.count() <= 0) {
    result.problem = {problem::tooSlow, {{"url", address.text()}}};
    return result;
  }
  // A host with a colon in it is an IPv6 literal and needs brackets, or its colons would run
  // together with the one before the port.
  httplib::Client client(address.scheme + "://" + (address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host) +
                         ":" + std::to_string(address.port));
  // Connect to the address just checked, never to a second lookup's answer.
  client.set_hostname_addr_map({{address.host, check.connectTo}});
  // A late hop gets only what is left of the page's time: with 3000 ms remaining, a 5000 ms
  // connect limit and a 10000 ms read limit both become 3000 ms.
  const auto connect = std::min(limits.connectTimeout, remaining);
  const auto read = std::min(limits.readTimeout, remaining);
  client.set_connection_timeout(connect);
  client.set_read_timeout(read);
  client.set_write_timeout(read);
  // A redirect followed inside the library would skip checkHost() here and the site and robots.txt
  // tests in follow().
  client.set_follow_location(false);
  client.set_keep_alive(false);
  client.enable_server_certificate_verification(true);
  const httplib::Headers headers{
      {"User-Agent", std::string(crawlerAgent) + "/1.0 (Norva AI website assistant)"},
      {"Accept", htmlOnly ? "text/html,application/xhtml+xml;q=0.9,*/*;q=0.1" : "text/plain,*/*;q=0.5"},
      {"Accept-Language", "da,en;q=0.8,*;q=0.5"}};
  bool wrongType = false;
  const auto began = SteadyClock::now();
  Watchdog watchdog(client, deadline, stop);
  const auto answer = client.Get(
      address.target, headers,
      [&](const httplib::Response& response) {
        result.status = response.status;
        result.contentType = response.get_header_value("Content-Type");
        result.location = response.get_header_value("Location");
        // Returning false makes Get() end with Error::Canceled. That is not treated as a failure
        // below, because the status and headers are already in result and decide the outcome.
        if (response.status < 200 || response.status >= 300) return false;  // no body needed
        if (htmlOnly && !isHtmlType(result.contentType)) {
          wrongType = true;
          return false;
        }
        return true;
      },
      [&](const char* data, std::size_t length) {
        // The subtraction cannot wrap, since each append is limited to the room left. With 10
        // bytes of room and a 50-byte chunk, 10 are kept and the transfer is cancelled.
        const auto room = limits.maxPageBytes - result.body.size();
        result.body.append(data, std::min(length, room));
        return length < room;  // a longer page is read up to the cap
      });
  const auto elapsed = SteadyClock::now() - began;
  // Time is judged before the error code: a connection closed by the watchdog comes back as an
  // ordinary error and would otherwise be reported as unreadable. A failure that took at least the
  // read timeout counts as slow too.
  if (watchdog.expired() || SteadyClock::now() >= deadline || (!answer && elapsed >= read)) {
    result.problem = {problem::tooSlow, {{"url", address.text()}}};
    return result;
  }
  if (!answer && answer.error() != httplib::Error::Canceled) {
    result.problem = {answer.error() == httplib::Error::Connection ? problem::unreachable : problem::unreadable,
                      {{"url", address.text()}}};
    return result;
  }
  // A 3xx without a Location cannot be followed, so it falls to the next branch and is reported by
  // its status.
  if (result.status >= 300 && result.status < 400 && !result.location.empty()) {
    result.outcome = Fetched::Outcome::redirect;
  } else if (result.status < 200 || result.status >= 300) {
    result.problem = {problem::httpStatus, {{"status", std::to_string(result.status)}, {"url", address.text()}}};
  } else if (wrongType) {
    result.problem = {problem::notHtml, {{"type", mediaType(result.contentType)}, {"url", address.text()}}};
  } else {
    result.outcome = Fetched::Outcome::body;
  }
  return result;
}

// The <loc> addresses of a sitemap or sitemap index, entities decoded.
std::vector<std::string> sitemapLocations(std::string_view xml) {
  std::vector<std::string> locations;
  for (auto at = xml.find("<loc>"); at != std::string_view::npos; at = xml.find("<loc>", at)) {
    at += 5;
    const auto end = xml.find("</loc>", at);
    // An unclosed <loc>, as in a sitemap cut off at the byte cap, ends the scan; the addresses
    // before it are kept.
    if (end == std::string_view::npos) break;
    std::string location;
    for (auto i = at; i < end; ++i) {
      static constexpr std::array<std::pair<std::string_view, char>, 5> entities{
          {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}};
      bool replaced = false;
      for (const auto& [entity, character] : entities) {
        // Decoding is a single pass: "&amp;lt;" becomes "&lt;" and not "<", because i moves past
        // the whole entity. A match cannot run into the closing tag, as no entity contains "<".
        if (xml.compare(i, entity.size(), entity) == 0) {
          location += character;
          i += entity.size() - 1;
          replaced = true;
          break;
        }
      }
      if (!replaced) location += xml[i];
    }
    locations.push_back(std::move(location));
    at = end;
  }
  return locations;
}

// One key per page of the site: http and https, with and without "www.", are the same page.
std::string pageKey(const WebAddress& address) { return siteDomain(address.host) + address.target; }

struct Followed {
  Fetched fetched;
  WebAddress address;  // where the body came from, after redirects
};

// Holds the state of one crawl. run() moves result_ out when it returns, so an object serves for
// one run only.
class SiteCrawl {
 public:
  SiteCrawl(const WebAddress& start, const CrawlLimits& limits, const Resolver& resolve, const CrawlObserver& observer)
      : start_(start), limits_(limits), resolve_(resolve), observer_(observer) {}

  CrawlResult run() {
    if (!readRobots()) {
      // Replaces whatever problem the interrupted request left, so a cancelled crawl is not
      // reported as a fault of the site.
      if (stopped()) result_.error = {problem::stopped, {}};
      return std::move(result_);
    }
    if (!robots_.allows(start_.target)) {
      result_.error = {problem::robotsDisallow, {{"url", start_.text()}}};
      return std::move(result_);
    }
    visited_.insert(pageKey(start_));
    // Queued before the sitemaps are read, so the start page is the first one fetched and the
    // `first` test below applies to it.
    queue_.push_back({start_, 0});
    readSitemaps();
    bool first = true;
    int attempts = 0;
    // Attempts are capped apart from pages read, so a site full of dead links still ends: with
    // maxPages 100, at most 300 addresses are tried.
    while (!queue_.empty() && result_.pagesCrawled < limits_.maxPages && attempts < limits_.maxPages * 3) {
      if (stopped()) {
        result_.error = {problem::stopped, {}};
        return std::move(result_);
      }
      // Copied, not referenced, because pop_front() destroys the entry.
      const auto [address, depth] = queue_.front();
      queue_.pop_front();
      ++attempts;
      auto page = follow(address, true);
      if (page.fetched.outcome != Fetched::Outcome::body) {
        if (first) {
          result_.error = stopped() ? Problem{problem::stopped, {}} : startProblem(page.fetched);
          return std::move(result_);
        }
        ++result_.pagesSkipped;
        continue;
      }
      first = false;
      read(page, depth);
    }
    // A failed start page has returned above, so zero pages here means the loop never ran, as with
    // maxPages 0.
    if (result_.pagesCrawled == 0 && result_.error.empty()) result_.error = {problem::noPages, {}};
    return std::move(result_);
  }

 private:
  struct Waiting {
    WebAddress address;
    int depth;
  };

  bool stopped() const { return observer_.shouldStop && observer_.shouldStop(); }

  Problem startProblem(const Fetched& fetched) const {
    if (fetched.problem.empty()) return {problem::unreadable, {{"url", start_.text()}}};
    return fetched.problem;
  }

  // robots.txt: a missing one (4xx) allows everything; one the site cannot serve (5xx, or no
  // answer) allows nothing, as RFC 9309 asks.
  bool readRobots() {
    WebAddress robots = start_;
    robots.target = "/robots.txt";
    const auto page = follow(robots, false);
    const auto& fetched = page.fetched;
    // Tested before the status: a refused host was never asked, and its own problem says more than
    // "unreachable" would.
    if (fetched.refused) {
      result_.error = fetched.problem;
      return false;
    }
    if (fetched.outcome == Fetched::Outcome::body) {
      robots_ = RobotsRules::parse(fetched.body, crawlerAgent);
    } else if (fetched.status >= 400 && fetched.status < 500) {
      robots_ = RobotsRules::allowAll();
    } else if (fetched.status >= 500) {
      result_.error = {problem::robotsUnreadable, {{"status", std::to_string(fetched.status)}}};
      return false;
    } else if (fetched.outcome == Fetched::Outcome::redirect || fetched.status >= 300) {
      robots_ = RobotsRules::allowAll();  // a robots.txt redirected off the site says nothing
    } else {
      // No usable answer came, for example a refused connection or a body that broke off after a
      // 200.
      result_.error = {problem::unreachable, {{"url", start_.text()}}};
      return false;
    }
    return true;
  }

  // Pages the site lists in its sitemaps (those robots.txt names, else /sitemap.xml; a sitemap
  // index is followed one level) wait beside the start page's links, one link deep: a site whose
  // menu is drawn by script is found all the same.
  void readSitemaps() {
    // Sitemap pages count as one link deep, so a crawl limited to the start page has no use for
    // them.
    if (limits_.maxDepth < 1) return;
    constexpr int maxSitemaps = 5;
    std::deque<WebAddress> sitemaps;
    for (const auto& named : robots_.sitemaps()) {
      // Other sites' addresses and unreadable ones are dropped before the empty test below, so
      // /sitemap.xml is also tried when none of the named ones can be used.
      if (auto address = parseAddress(named).address; address && sameSite(start_, *address)) sitemaps.push_back(*address);
    }
    if (sitemaps.empty()) {
      WebAddress standard = start_;
      standard.target = "/sitemap.xml";
      sitemaps.push_back(standard);
    }
    // Sitemaps found in an index join the same queue as the named ones, so five fetches is the
    // limit for all of them together.
    for (int read = 0; read < maxSitemaps && !sitemaps.empty() && !stopped(); ++read) {
      const auto sitemap = follow(sitemaps.front(), false);
      sitemaps.pop_front();
      if (sitemap.fetched.outcome != Fetched::Outcome::body) continue;
      const bool index = sitemap.fetched.body.find("<sitemapindex") != std::string::npos;
      for (const auto& location : sitemapLocations(sitemap.fetched.body)) {
        auto next = parseAddress(location).address;
        if (!next || !sameSite(start_, *next)) continue;
        if (index) {
          if (sitemaps.size() < maxSitemaps) sitemaps.push_back(std::move(*next));
          continue;
        }
        if (queue_.size() >= static_cast<std::size_t>(limits_.maxPages) * 10) break;
        // The insert into visited_ comes last, so an address turned down by an earlier test is not
        // marked as seen.
        if (isFileLink(*next) || !robots_.allows(next->target) || !visited_.insert(pageKey(*next)).second) continue;
        queue_.push_back({std::move(*next), 1});
      }
    }
    if (observer_.discovered) {
      observer_.discovered(std::min<int>(limits_.maxPages, static_cast<int>(queue_.size())));
    }
  }

  // One page, redirects followed on the site within the cap and the page's time.
  Followed follow(WebAddress address, bool htmlOnly) {
    // Set once, before the loop, so a chain of redirects cannot win more time with each hop.
    const auto deadline = SteadyClock::now() + limits_.pageTimeout;
    std::unordered_set<std::string> chain{address.text()};
    // The page itself under another spelling (http to https, adding "www.") is no second page.
    std::unordered_set<std::string> chainKeys{pageKey(address)};
    for (int hop = 0;; ++hop) {
      auto fetched = fetchOnce(address, limits_, resolve_, deadline, htmlOnly, observer_.shouldStop);
      if (fetched.outcome != Fetched::Outcome::redirect) return {std::move(fetched), address};
      // A fresh result carries the problem and the status but no body. The status is kept because
      // readRobots() reads a 3xx as a robots.txt that says nothing.
      Fetched skipped;
      skipped.status = fetched.status;
      const auto next = resolveLink(address, fetched.location);
      if (next && chain.count(next->text()) > 0) {
        skipped.problem = {problem::redirectLoop, {{"url", address.text()}}};
      } else if (hop >= limits_.maxRedirects) {
        // With maxRedirects 5, hops 0 to 4 may move on and the sixth redirect in a row fails, so
        // one page costs at most six requests.
        skipped.problem = {problem::tooManyRedirects, {{"url", address.text()}}};
      } else if (!next || !sameSite(start_, *next)) {
        skipped.problem = {problem::offSite, {{"host", next ? next->host : fetched.location}}};
        skipped.outcome = Fetched::Outcome::redirect;
      } else if (htmlOnly && !robots_.allows(next->target)) {
        // Tested for pages only: robots.txt itself comes through here before robots_ has been
        // filled.
        skipped.problem = {problem::robotsDisallow, {{"url", next->text()}}};
      } else if (htmlOnly && chainKeys.count(pageKey(*next)) == 0 && !visited_.insert(pageKey(*next)).second) {
        skipped.problem = {problem::alreadyCrawled, {}};
      }
      if (!skipped.problem.empty()) return {std::move(skipped), address};
      address = *next;
      chain.insert(address.text());
      chainKeys.insert(pageKey(address));
    }
  }

  void read(const Followed& page, int depth) {
    // The bytes are converted first because readPage() hands them to a parser that expects UTF-8.
    // The address after redirects is used, as that is where relative links start from.
    const auto html = htmlToUtf8(page.fetched.body, page.fetched.contentType);
    auto content = readPage(html, page.address.path(), limits_.passageBytes);
    ++result_.pagesCrawled;
    // With maxDepth 3, links on pages at depth 0, 1 and 2 are queued and those at depth 3 are not.
    if (!content.noFollow && depth < limits_.maxDepth) {
      auto base = page.address;
      if (!content.baseHref.empty()) {
        // A <base> pointing to another site is ignored, and links are then resolved against the
        // page's own address.
        if (auto given = resolveLink(page.address, content.baseHref); given && sameSite(start_, *given)) base = *given;
      }
      for (const auto& link : content.links) {
        // Bounds memory on sites with endless links: with maxPages 100, no more than 1000
        // addresses wait at once.
        if (queue_.size() >= static_cast<std::size_t>(limits_.maxPages) * 10) break;
        auto next = resolveLink(base, link);
        if (!next || !sameSite(start_, *next) || isFileLink(*next) || !robots_.allows(next->target)) continue;
        if (!visited_.insert(pageKey(*next)).second) continue;
        queue_.push_back({std::move(*next), depth + 1});
      }
    }
    if (observer_.discovered) {
      observer_.discovered(std::min<int>(limits_.maxPages, result_.pagesCrawled + static_cast<int>(queue_.size())));
    }
    CrawledPage crawled{page.address.text(), content.title, content.category, {}};
    // Text repeated on every page (a footer without markup saying so) is kept once.
    for (auto& passage : content.passages) {
      if (seenPassages_.insert(passage).second) crawled.passages.push_back(std::move(passage));
    }
    // Called for pages without passages too, and before the move below empties crawled.
    if (observer_.pageDone) observer_.pageDone(crawled);
    if (!crawled.passages.empty()) result_.pages.push_back(std::move(crawled));
  }

  const WebAddress start_;
  const CrawlLimits limits_;
  // Held by reference, like the observer: both must live until run() returns, while the start
  // address and limits are copies.
  const Resolver& resolve_;
  const CrawlObserver& observer_;
  RobotsRules robots_;
  std::unordered_set<std::string> visited_;
  std::unordered_set<std::string> seenPassages_;
  std::deque<Waiting> queue_;
  CrawlResult result_;
};

}  // namespace

CrawlResult crawlSite(const WebAddress& start, const CrawlLimits& limits, const Resolver& resolve,
                      const CrawlObserver& observer) {
  return SiteCrawl(start, limits, resolve, observer).run();
}

}  // namespace norva::website
