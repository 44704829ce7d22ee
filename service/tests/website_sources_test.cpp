// Website sources over real HTTP: adding a site crawls it in the background into passages the
// website match finds; recrawls replace them only when they succeed; disabled and deleted
// sources never match; one account never sees another's; addresses are checked when added.
#include <gtest/gtest.h>

#include <thread>

#include "TestService.h"
#include "website_site_fixture.h"

namespace norva::testing {
namespace {

class WebsiteSourcesTest : public ::testing::Test {
 protected:
  httplib::Result put(const std::string& path, const nlohmann::json& body, const Session& who) {
    return service_.client().Put("/api" + path, who.headers(), body.dump(), "application/json");
  }
  nlohmann::json ok(const httplib::Result& result) {
    EXPECT_TRUE(result && result->status < 300) << (result ? std::to_string(result->status) + " " + result->body : "no answer");
    return result && result->status < 300 && !result->body.empty() ? json(result) : nlohmann::json();
  }
  nlohmann::json get(const std::string& path, const Session& who) { return ok(service_.get("/api" + path, who.headers())); }

  std::string add(const std::string& url, const Session& who) {
    const auto result = service_.post("/api/website/sources", {{"url", url}}, who.headers());
    EXPECT_TRUE(result && result->status == 201) << (result ? result->body : "no answer");
    return result && result->status == 201 ? json(result)["id"].get<std::string>() : "";
  }

  nlohmann::json waitForCrawl(const std::string& id, const Session& who) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      auto progress = get("/website/sources/" + id + "/crawl-progress", who);
      if (progress["phase"] == "completed" || progress["phase"] == "failed") return progress;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "crawl did not end";
    return {};
  }

  nlohmann::json source(const std::string& id, const Session& who) {
    for (const auto& entry : get("/website/sources", who)) {
      if (entry["id"] == id) return entry;
    }
    return {};
  }

  // Page addresses of the website matches for a mail, best first.
  std::vector<std::string> matches(const std::string& subject, const std::string& body, const Session& who) {
    std::vector<std::string> urls;
    for (const auto& match : ok(service_.post("/api/website/match", {{"subject", subject}, {"body", body}}, who.headers()))) {
      urls.push_back(match["page_url"]);
    }
    return urls;
  }

  LoopbackSite site_;
  TestService service_{[](ServiceSettings& settings) {
    settings.allowPrivateCrawl = true;
    settings.crawlPageTimeoutMilliseconds = 500;
  }};
  Session user_ = service_.signUp();
  std::string delivery_ = site_.address() + "levering";
};

TEST_F(WebsiteSourcesTest, AddingASiteCrawlsItIntoPassagesTheMatchFinds) {
  const auto added = ok(service_.post("/api/website/sources", {{"url", "  " + site_.address() + "  "}}, user_.headers()));
  EXPECT_EQ(added["url"], site_.address());
  EXPECT_EQ(added["domain"], "127.0.0.1");
  EXPECT_EQ(added["enabled"], true);
  EXPECT_TRUE(added["status"] == "pending" || added["status"] == "crawling") << added;
  const auto id = added["id"].get<std::string>();

  const auto progress = waitForCrawl(id, user_);
  ASSERT_EQ(progress["phase"], "completed") << progress;
  EXPECT_EQ(progress["progress_percent"], 100);
  EXPECT_EQ(progress["total_pages"], 6);  // start, levering, privat/aaben, dyb/1..3
  EXPECT_EQ(progress["categories_found"]["shipping"], 1);
  EXPECT_EQ(progress["categories_found"]["home"], 1);
  ASSERT_FALSE(progress["recent_pages"].empty());
  for (const char* field : {"url", "title", "category", "chunks"}) EXPECT_TRUE(progress["recent_pages"][0].contains(field)) << field;

  const auto stored = source(id, user_);
  EXPECT_EQ(stored["status"], "completed");
  EXPECT_EQ(stored["pages_crawled"], 6);
  EXPECT_EQ(stored["total_chunks"], progress["total_chunks"]);
  EXPECT_TRUE(stored["crawl_error"].is_null());

  const auto pages = get("/website/sources/" + id + "/pages", user_);
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_EQ(pages[0]["url"], site_.address());

  const auto found = matches("Levering i København", "Hvornår skal jeg bestille for at få levering samme dag?", user_);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0], delivery_);

  const auto stats = get("/website/stats", user_);
  EXPECT_EQ(stats, (nlohmann::json{{"sources_count", 1}, {"total_pages", 6}, {"total_usage", 0}, {"usage_this_week", 0}}));

  const auto again = service_.post("/api/website/sources", {{"url", site_.address()}}, user_.headers());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 409);
}

TEST_F(WebsiteSourcesTest, ARecrawlReplacesThePassagesOnlyWhenItSucceeds) {
  const auto id = add(site_.address(), user_);
  ASSERT_EQ(waitForCrawl(id, user_)["phase"], "completed");
  const auto before = source(id, user_);

  // The site is down: the crawl fails with a reason and the last good passages stay.
  site_.setStatus("/", 500);
  ok(service_.post("/api/website/sources/" + id + "/recrawl", nlohmann::json::object(), user_.headers()));
  const auto failed = waitForCrawl(id, user_);
  ASSERT_EQ(failed["phase"], "failed");
  EXPECT_NE(failed["error"].get<std::string>().find("500"), std::string::npos) << failed;
  const auto afterFailure = source(id, user_);
  EXPECT_EQ(afterFailure["status"], "failed");
  EXPECT_EQ(afterFailure["crawl_error"], failed["error"]);
  EXPECT_EQ(afterFailure["total_chunks"], before["total_chunks"]);
  EXPECT_EQ(matches("Levering", "bestille før klokken 12", user_).at(0), delivery_);

  // Back up with new delivery terms: the new text replaces the old, nothing doubles.
  site_.setStatus("/", 200);
  site_.setPage("/levering", LoopbackSite::page("Levering", "Levering", "Vi sender nu med PostNord til hele landet.", {}));
  ok(service_.post("/api/website/sources/" + id + "/recrawl", nlohmann::json::object(), user_.headers()));
  ASSERT_EQ(waitForCrawl(id, user_)["phase"], "completed");
  EXPECT_EQ(matches("Forsendelse", "Sender I med PostNord?", user_).at(0), delivery_);
  EXPECT_TRUE(matches("Bestilling", "klokken", user_).empty());
  EXPECT_EQ(source(id, user_)["total_chunks"], before["total_chunks"]);
  for (const auto& page : get("/website/sources/" + id + "/pages", user_)) EXPECT_EQ(page["chunks"], 1) << page;
}

TEST_F(WebsiteSourcesTest, DisabledAndDeletedSourcesNeverMatch) {
  const auto id = add(site_.address(), user_);
  ASSERT_EQ(waitForCrawl(id, user_)["phase"], "completed");
  const auto question = [&] { return matches("Levering", "Hvornår leverer I?", user_); };
  ASSERT_FALSE(question().empty());

  EXPECT_EQ(ok(put("/website/sources/" + id + "/enabled", {{"enabled", false}}, user_))["enabled"], false);
  EXPECT_TRUE(question().empty());
  EXPECT_EQ(ok(put("/website/sources/" + id + "/enabled", {{"enabled", true}}, user_))["enabled"], true);
  EXPECT_FALSE(question().empty());
  const auto wrongType = put("/website/sources/" + id + "/enabled", {{"enabled", "nej"}}, user_);
  ASSERT_TRUE(wrongType);
  EXPECT_EQ(wrongType->status, 422);

  const auto removed = service_.remove("/api/website/sources/" + id, user_.headers());
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->status, 204);
  EXPECT_TRUE(question().empty());
  EXPECT_TRUE(get("/website/sources", user_).empty());
  const auto progress = service_.get("/api/website/sources/" + id + "/crawl-progress", user_.headers());
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->status, 404);
}

TEST_F(WebsiteSourcesTest, AnotherAccountSeesAndChangesNothing) {
  const auto id = add(site_.address(), user_);
  ASSERT_EQ(waitForCrawl(id, user_)["phase"], "completed");
  const auto stranger = service_.signUp("Fremmed");

  EXPECT_TRUE(get("/website/sources", stranger).empty());
  EXPECT_TRUE(matches("Levering", "Hvornår leverer I?", stranger).empty());
  EXPECT_EQ(get("/website/stats", stranger)["sources_count"], 0);
  const std::vector<std::pair<std::string, httplib::Result>> attempts = [&] {
    std::vector<std::pair<std::string, httplib::Result>> list;
    const auto base = "/api/website/sources/" + id;
    list.emplace_back("progress", service_.get(base + "/crawl-progress", stranger.headers()));
    list.emplace_back("pages", service_.get(base + "/pages", stranger.headers()));
    list.emplace_back("recrawl", service_.post(base + "/recrawl", nlohmann::json::object(), stranger.headers()));
    list.emplace_back("enabled", put("/website/sources/" + id + "/enabled", {{"enabled", false}}, stranger));
    list.emplace_back("delete", service_.remove(base, stranger.headers()));
    return list;
  }();
  for (const auto& [what, result] : attempts) {
    ASSERT_TRUE(result) << what;
    EXPECT_EQ(result->status, 404) << what;
  }
  // The owner's source is untouched, and the stranger may add the same site as their own.
  const auto owned = source(id, user_);
  EXPECT_EQ(owned["status"], "completed");
  EXPECT_EQ(owned["enabled"], true);
  EXPECT_FALSE(matches("Levering", "Hvornår leverer I?", user_).empty());
  EXPECT_FALSE(add(site_.address(), stranger).empty());
}

TEST(WebsiteSourceAddresses, OnlyPublicHttpAddressesAreAcceptedWithoutTheFlag) {
  TestService service;
  const auto user = service.signUp();
  const std::vector<nlohmann::json> refused{
      {{"url", "http://127.0.0.1:9/"}},
      {{"url", "http://localhost/"}},
      {{"url", "http://[::1]/"}},
      {{"url", "http://10.0.0.1/"}},
      {{"url", "http://169.254.169.254/latest/meta-data/"}},
      {{"url", "http://2130706433/"}},
      {{"url", "ftp://norva.dk/"}},
      {{"url", "file:///etc/passwd"}},
      {{"url", "http://bruger:kode@norva.dk/"}},
      {{"url", "   "}},
      {{"url", 42}},
      nlohmann::json::object(),
      {{"url", "https://norva.dk/"}, {"crawl_config", {{"max_pages", 0}}}},
      {{"url", "https://norva.dk/"}, {"crawl_config", {{"max_depth", "dyb"}}}},
  };
  for (const auto& body : refused) {
    const auto result = service.post("/api/website/sources", body, user.headers());
    ASSERT_TRUE(result) << body;
    EXPECT_EQ(result->status, 422) << body << " " << result->body;
    EXPECT_FALSE(json(result)["detail"].get<std::string>().empty()) << body;
  }
  EXPECT_TRUE(json(service.get("/api/website/sources", user.headers())).empty());
}

}  // namespace
}  // namespace norva::testing
