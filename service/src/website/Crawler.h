#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "website/AddressCheck.h"
#include "website/WebAddress.h"

// Crawls one site breadth first: the start page, then the pages it links to on the same site,
// within a page cap and a depth cap, as robots.txt permits. Every connection goes to an address
// checked just before (see AddressCheck.h); redirects are followed by hand, on the site only.
namespace norva::website {

struct CrawlLimits {
  int maxPages = 100;
  int maxDepth = 3;  // links followed from the start page: 1 reaches the pages it links to
  std::size_t maxPageBytes = 2 * 1024 * 1024;  // longer pages are read up to this size
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds readTimeout{10000};
  std::chrono::milliseconds pageTimeout{20000};  // a whole page, redirects included
  int maxRedirects = 5;
  std::size_t passageBytes = 1200;
  bool allowPrivateAddresses = false;
};

// The crawler's name in robots.txt and in its requests' User-Agent.
inline constexpr const char* crawlerAgent = "NorvaBot";

struct CrawledPage {
  std::string url;
  std::string title;
  std::string category;
  std::vector<std::string> passages;
};

struct CrawlObserver {
  // Pages known so far (fetched or waiting), whenever it grows.
  std::function<void(int discovered)> discovered;
  std::function<void(const CrawledPage& page)> pageDone;
  // Asked between pages; true ends the crawl as failed.
  std::function<bool()> shouldStop;
};

struct CrawlResult {
  std::vector<CrawledPage> pages;  // in crawl order; without pages that had no text
  int pagesCrawled = 0;            // HTML pages read, text or not
  int pagesSkipped = 0;            // errors, non-HTML, refused or too slow
  std::string error;               // empty on success; a sentence for the user otherwise
};

CrawlResult crawlSite(const WebAddress& start, const CrawlLimits& limits, const Resolver& resolve,
                      const CrawlObserver& observer = {});

}  // namespace norva::website
