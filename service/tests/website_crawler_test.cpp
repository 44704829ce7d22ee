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
      return host == "blomsterhuset.test" || host == "www.blomsterhuset.test" ? std::vector<std::string>{"127.0.0.1"}
                                                                              : std::vector<std::string>{};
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

  ASSERT_TRUE(result.error.empty()) << result.error.code;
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
    ASSERT_TRUE(result.error.empty()) << result.error.code;
    EXPECT_EQ(result.pagesCrawled, c.crawled) << " pages=" << c.maxPages << " depth=" << c.maxDepth;
    if (c.deepest != nullptr) {
      EXPECT_TRUE(site.requested(c.deepest)) << c.deepest;
    }
    EXPECT_FALSE(site.requested(c.notAsked)) << c.notAsked << " pages=" << c.maxPages << " depth=" << c.maxDepth;
  }
}

TEST_F(WebsiteCrawlerTest, AStartThatCannotBeReadFailsWithAReason) {
  const auto url = [&](const std::string& path) { return site_.address("blomsterhuset.test") + path; };
  struct Case {
    std::string path;
    Problem problem;
  };
  const Case cases[] = {
      {"mangler", {problem::httpStatus, {{"status", "404"}, {"url", url("mangler")}}}},
      {"brochure.pdf", {problem::notHtml, {{"type", "application/pdf"}, {"url", url("brochure.pdf")}}}},
      {"privat/hemmelig", {problem::robotsDisallow, {{"url", url("privat/hemmelig")}}}},
      {"loop-a", {problem::redirectLoop, {{"url", url("loop-b")}}}},
      {"kaede/1", {problem::tooManyRedirects, {{"url", url("kaede/6")}}}},  // five redirects followed
      {"videre-ud", {problem::offSite, {{"host", "andet-sted.test"}}}},
      {"langsom", {problem::tooSlow, {{"url", url("langsom")}}}},
  };
  for (const auto& c : cases) {
    const auto result = crawlSite(*parseAddress(url(c.path)).address, limits_, resolver());
    EXPECT_EQ(result.error, c.problem) << c.path << ": " << describe(result.error, "en");
    EXPECT_TRUE(result.pages.empty());
  }
  // Worded when shown, in the reader's language.
  const Problem status{problem::httpStatus, {{"status", "404"}, {"url", "https://norva.dk/"}}};
  EXPECT_EQ(describe(status, "da"), "Hjemmesiden svarede 404 (https://norva.dk/)");
  EXPECT_EQ(describe(status, "en"), "The website answered 404 (https://norva.dk/)");
  EXPECT_EQ(describe(status, "xx"), describe(status, "da"));
  EXPECT_EQ(describe(readStoredProblem(storedProblem(status)), "de"), "Die Website antwortete 404 (https://norva.dk/)");
}

TEST_F(WebsiteCrawlerTest, RobotsTxtThatCannotBeServedStopsTheCrawl) {
  site_.setStatus("/robots.txt", 503);
  const auto unavailable = crawl();
  EXPECT_EQ(unavailable.error, (Problem{problem::robotsUnreadable, {{"status", "503"}}}));
  EXPECT_FALSE(site_.requested("/"));

  site_.setStatus("/robots.txt", 404);  // no robots.txt at all: everything may be read
  const auto missing = crawl();
  EXPECT_TRUE(missing.error.empty()) << missing.error.code;
  EXPECT_TRUE(site_.requested("/privat/hemmelig"));
}

TEST_F(WebsiteCrawlerTest, APrivateAddressIsRefusedBeforeAnyConnectionUnlessAllowed) {
  limits_.allowPrivateAddresses = false;
  // A public-looking name that resolves to loopback, whenever it is looked up.
  const auto refused = crawl();
  EXPECT_EQ(refused.error, (Problem{problem::notPublic, {{"host", "blomsterhuset.test"}}}));
  EXPECT_TRUE(site_.requests().empty());

  // The direct loopback literal too.
  const auto literal = crawlSite(*parseAddress(site_.address()).address, limits_, systemResolver());
  EXPECT_EQ(literal.error.code, problem::notPublic);
  EXPECT_TRUE(site_.requests().empty());
}

TEST_F(WebsiteCrawlerTest, AStartPageMovedToWwwIsTheSameSiteAndEachPageIsReadOnce) {
  site_.redirectToWww();
  site_.setPage("/levering", LoopbackSite::page("Levering", "Levering", "Samme dag.",
                                                {"http://blomsterhuset.test:" + std::to_string(site_.port()) + "/levering",
                                                 "http://www.blomsterhuset.test:" + std::to_string(site_.port()) + "/"}));
  const auto result = crawl();
  ASSERT_TRUE(result.error.empty()) << result.error.code;
  EXPECT_EQ(result.pages.front().url, site_.address("www.blomsterhuset.test"));
  EXPECT_TRUE(paths(result).count("/levering"));
  const auto requests = site_.requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "/levering"), 1);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "/"), 2);  // the bare name's redirect, then the page
}

TEST_F(WebsiteCrawlerTest, PagesListedInTheSitemapAreFoundWithinTheSameRules) {
  const auto origin = "http://blomsterhuset.test:" + std::to_string(site_.port());
  site_.setPage("/robots.txt", "User-agent: *\nDisallow: /privat\nSitemap: " + origin + "/kort.xml\n", "text/plain");
  site_.setPage("/kort.xml",
                "<?xml version=\"1.0\"?><sitemapindex><sitemap><loc>" + origin + "/kort-1.xml</loc></sitemap>"
                "<sitemap><loc>http://andet-sted.test/kort.xml</loc></sitemap></sitemapindex>",
                "application/xml");
  site_.setPage("/kort-1.xml",
                "<urlset><url><loc>" + origin + "/skjult?a=1&amp;b=2</loc></url><url><loc>" + origin +
                    "/privat/hemmelig</loc></url><url><loc>http://andet-sted.test/x</loc></url><url><loc>" + origin +
                    "/brochure.pdf</loc></url><url><loc>" + origin + "/levering</loc></url></urlset>",
                "application/xml");
  site_.setPage("/skjult", LoopbackSite::page("Skjult", "Gavekort", "Gavekort sælges i butikken.", {}));
  const auto result = crawl();
  ASSERT_TRUE(result.error.empty()) << result.error.code;
  EXPECT_TRUE(paths(result).count("/skjult"));  // linked from nowhere
  const auto requests = site_.requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "/skjult"), 1);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "/levering"), 1);
  EXPECT_FALSE(site_.requested("/privat/hemmelig"));
  EXPECT_FALSE(site_.requested("/brochure.pdf"));
  EXPECT_FALSE(site_.requested("/sitemap.xml"));  // robots.txt named the sitemap
  EXPECT_EQ(lookups_, std::set<std::string>{"blomsterhuset.test"});
}

TEST_F(WebsiteCrawlerTest, APageIsReadOnlyUpToTheBodyCap) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "Sætning " + std::to_string(i) + " om vores blomster. ";
  site_.setPage("/", "<html><body><main><h1>Forside</h1><p>" + text + "SLUTNING</p></main></body></html>");
  limits_.maxPageBytes = 1000;
  const auto result = crawl();
  ASSERT_TRUE(result.error.empty()) << result.error.code;
  ASSERT_EQ(result.pages.size(), 1u);
  std::string stored;
  for (const auto& passage : result.pages[0].passages) stored += passage;
  EXPECT_NE(stored.find("Sætning 1 om"), std::string::npos);
  EXPECT_EQ(stored.find("SLUTNING"), std::string::npos);
  EXPECT_LT(stored.size(), 1000u);
}

TEST_F(WebsiteCrawlerTest, RepeatedTextIsKeptOnceAndStopIsHonoured) {
  // The same contact section closes every page, outside any footer markup.
  const auto shared = "<h2>Kontakt</h2><p>Ring på 12 34 56 78 alle hverdage.</p>";
  site_.setPage("/", "<html><body><main><h1>Forside</h1><p><a href=\"/a\">Mere</a></p>" + std::string(shared) +
                         "</main></body></html>");
  site_.setPage("/a", "<html><body><main><h1>Side A</h1><p>Kun her.</p>" + std::string(shared) + "</main></body></html>");
  const auto result = crawl();
  ASSERT_TRUE(result.error.empty()) << result.error.code;
  std::size_t copies = 0;
  for (const auto& page : result.pages) {
    for (const auto& passage : page.passages) copies += passage.find("Ring på") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(copies, 1u);

  CrawlObserver observer;
  observer.shouldStop = [] { return true; };
  const auto stopped = crawlSite(*parseAddress(site_.address("blomsterhuset.test")).address, limits_, resolver(), observer);
  EXPECT_EQ(stopped.error.code, problem::stopped);
}

}  // namespace
}  // namespace norva::website
