// The crawler against a small site on loopback: it stays on the site, honours robots.txt and its
// caps, skips what is no page, and survives slow pages, missing pages and a redirect loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "website/Crawler.h"
#include "website_site_fixture.h"

namespace norva::website {
namespace {

using testing::LoopbackSite;

class WebsiteCrawlerTest : public ::testing::Test {
 protected:
  WebsiteCrawlerTest() {
    limits_.allowPrivateAddresses = true;
    limits_.pageTimeout = std::chrono::milliseconds(400);
    limits_.maxDepth = 3;
    limits_.maxPages = 50;
  }

  // The site answers as "blomsterhuset.test"; every name the crawler looks up is recorded.
  Resolver resolver() {
    return [this](const std::string& host) {
      lookups_.insert(host);
      ++lookupCount_;
      return host == "blomsterhuset.test" ? std::vector<std::string>{"127.0.0.1"} : std::vector<std::string>{};
    };
  }

  CrawlResult crawl() {
    return crawlSite(*parseAddress(site_.address("blomsterhuset.test")).address, limits_, resolver());
  }

  static std::set<std::string> paths(const CrawlResult& result) {
    std::set<std::string> found;
    for (const auto& page : result.pages) found.insert(parseAddress(page.url).address->path());
    return found;
  }

  LoopbackSite site_;
  CrawlLimits limits_;
  std::set<std::string> lookups_;
  int lookupCount_ = 0;
};

TEST_F(WebsiteCrawlerTest, ReadsTheSiteWithinItsRulesAndSkipsWhatItCannotUse) {
  std::vector<std::string> progress;
  int lastDiscovered = 0;
  CrawlObserver observer;
  observer.discovered = [&](int discovered) { lastDiscovered = discovered; };
  observer.pageDone = [&](const CrawledPage& page) { progress.push_back(page.url); };
  const auto result =
      crawlSite(*parseAddress(site_.address("blomsterhuset.test")).address, limits_, resolver(), observer);

  ASSERT_TRUE(result.error.empty()) << result.error;
  const std::set<std::string> expected{"/", "/levering", "/privat/aaben", "/dyb/1", "/dyb/2", "/dyb/3"};
  EXPECT_EQ(paths(result), expected);
  // robots.txt: the disallowed page is never asked for, the allowed one under it is read.
  EXPECT_FALSE(site_.requested("/privat/hemmelig"));
  // A PDF link is not even fetched; JSON is fetched and dropped by its type; the slow page, the
  // 404 and the redirect loop are skipped and the crawl goes on.
  EXPECT_FALSE(site_.requested("/brochure.pdf"));
  EXPECT_TRUE(site_.requested("/data"));
  EXPECT_TRUE(site_.requested("/langsom"));
  EXPECT_TRUE(site_.requested("/mangler"));
  const auto requests = site_.requests();
  EXPECT_LE(std::count(requests.begin(), requests.end(), "/loop-a"), 2);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "/levering"), 1);  // "#top" is the same page
  // Off-site: neither the link nor the redirect to another host is followed, or even looked up.
  EXPECT_EQ(lookups_, std::set<std::string>{"blomsterhuset.test"});
  EXPECT_TRUE(site_.requested("/videre-ud"));
  // Depth 3: /dyb/3 is three links from the start page, its link is not followed.
  EXPECT_FALSE(site_.requested("/dyb/4"));
  // Every request went to an address checked just before it, none to a remembered one.
  EXPECT_EQ(lookupCount_, static_cast<int>(requests.size()));
  EXPECT_EQ(site_.userAgent().rfind("NorvaBot/", 0), 0u);

  const auto delivery = std::find_if(result.pages.begin(), result.pages.end(),
                                     [](const CrawledPage& page) { return page.url.ends_with("/levering"); });
  ASSERT_NE(delivery, result.pages.end());
  EXPECT_EQ(delivery->title, "Levering | Blomsterhuset");
  EXPECT_EQ(delivery->category, "shipping");
  ASSERT_EQ(delivery->passages.size(), 1u);
  EXPECT_NE(delivery->passages[0].find("samme dag i hele København"), std::string::npos);
  EXPECT_EQ(delivery->passages[0].find("Blomsterhuset ApS"), std::string::npos);  // footer
  EXPECT_EQ(progress.size(), static_cast<std::size_t>(result.pagesCrawled));
  EXPECT_GE(lastDiscovered, result.pagesCrawled);
}

TEST_F(WebsiteCrawlerTest, PageAndDepthCapsBoundTheCrawl) {
  struct Case {
    int maxPages;
    int maxDepth;
    int crawled;           // HTML pages read
    const char* deepest;   // the deepest page of the chain that is read
    const char* notAsked;  // a page never requested
  };
  const Case cases[] = {
      {50, 0, 1, nullptr, "/levering"},
      {50, 1, 4, "/dyb/1", "/dyb/2"},  // the start page and its three readable links
      {2, 5, 2, nullptr, "/dyb/1"},    // the start page and its first link
  };
  for (const auto& c : cases) {
    LoopbackSite site;
    limits_.maxPages = c.maxPages;
    limits_.maxDepth = c.maxDepth;
    const auto result = crawlSite(*parseAddress(site.address("blomsterhuset.test")).address, limits_, resolver());
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.pagesCrawled, c.crawled) << " pages=" << c.maxPages << " depth=" << c.maxDepth;
    if (c.deepest != nullptr) {
      EXPECT_TRUE(site.requested(c.deepest)) << c.deepest;
    }
    EXPECT_FALSE(site.requested(c.notAsked)) << c.notAsked << " pages=" << c.maxPages << " depth=" << c.maxDepth;
  }
}

TEST_F(WebsiteCrawlerTest, AStartThatCannotBeReadFailsWithAReason) {
  struct Case {
    const char* path;
    const char* problem;
  };
  const Case cases[] = {
      {"mangler", "answered 404"},
      {"brochure.pdf", "Not a web page (application/pdf)"},
      {"privat/hemmelig", "robots.txt does not allow"},
      {"loop-a", "redirects in a loop"},
      {"videre-ud", "redirects to another site (andet-sted.test)"},
      {"langsom", "took too long"},
  };
  for (const auto& c : cases) {
    const auto start = parseAddress(site_.address("blomsterhuset.test") + c.path).address;
    const auto result = crawlSite(*start, limits_, resolver());
    EXPECT_NE(result.error.find(c.problem), std::string::npos) << c.path << ": " << result.error;
    EXPECT_TRUE(result.pages.empty());
  }
}

TEST_F(WebsiteCrawlerTest, RobotsTxtThatCannotBeServedStopsTheCrawl) {
  site_.setStatus("/robots.txt", 503);
  const auto unavailable = crawl();
  EXPECT_NE(unavailable.error.find("robots.txt could not be read"), std::string::npos) << unavailable.error;
  EXPECT_FALSE(site_.requested("/"));

  site_.setStatus("/robots.txt", 404);  // no robots.txt at all: everything may be read
  const auto missing = crawl();
  EXPECT_TRUE(missing.error.empty()) << missing.error;
  EXPECT_TRUE(site_.requested("/privat/hemmelig"));
}

TEST_F(WebsiteCrawlerTest, APrivateAddressIsRefusedBeforeAnyConnectionUnlessAllowed) {
  limits_.allowPrivateAddresses = false;
  // A public-looking name that resolves to loopback, whenever it is looked up.
  const auto refused = crawl();
  EXPECT_NE(refused.error.find("private or local address"), std::string::npos) << refused.error;
  EXPECT_TRUE(site_.requests().empty());

  // The direct loopback literal too.
  const auto literal = crawlSite(*parseAddress(site_.address()).address, limits_, systemResolver());
  EXPECT_FALSE(literal.error.empty());
  EXPECT_TRUE(site_.requests().empty());
}

TEST_F(WebsiteCrawlerTest, RepeatedTextIsKeptOnceAndStopIsHonoured) {
  // The same contact section closes every page, outside any footer markup.
  const auto shared = "<h2>Kontakt</h2><p>Ring på 12 34 56 78 alle hverdage.</p>";
  site_.setPage("/", "<html><body><main><h1>Forside</h1><p><a href=\"/a\">Mere</a></p>" + std::string(shared) +
                         "</main></body></html>");
  site_.setPage("/a", "<html><body><main><h1>Side A</h1><p>Kun her.</p>" + std::string(shared) + "</main></body></html>");
  const auto result = crawl();
  ASSERT_TRUE(result.error.empty()) << result.error;
  std::size_t copies = 0;
  for (const auto& page : result.pages) {
    for (const auto& passage : page.passages) copies += passage.find("Ring på") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(copies, 1u);

  CrawlObserver observer;
  observer.shouldStop = [] { return true; };
  const auto stopped = crawlSite(*parseAddress(site_.address("blomsterhuset.test")).address, limits_, resolver(), observer);
  EXPECT_EQ(stopped.error, "The crawl was stopped");
}

}  // namespace
}  // namespace norva::website
