#include "website/routes.h"

#include <algorithm>
#include <memory>

#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "website/CrawlJobs.h"
#include "website/WebsiteStore.h"

namespace norva {

namespace {

using website::CrawlJobs;
using website::WebsiteStore;

const char* const sourceNotFound = "Website not found";

// Whole-number field of `crawl_config` within [minimum, maximum]; `fallback` when not given.
int configNumber(const nlohmann::json& config, const char* field, int fallback, int minimum, int maximum) {
  if (!config.contains(field) || config[field].is_null()) return fallback;
  if (!config[field].is_number_integer()) {
    throw invalidField(std::string("Field 'crawl_config.") + field + "' must be a whole number");
  }
  const auto value = config[field].get<std::int64_t>();
  if (value < minimum || value > maximum) {
    throw invalidField(std::string("Field 'crawl_config.") + field + "' must be from " + std::to_string(minimum) +
                       " to " + std::to_string(maximum));
  }
  return static_cast<int>(value);
}

Reply handleList(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  return Reply::json(
      context.database.read([&](Connection& connection) { return WebsiteStore::list(connection, request.identity(), now); }));
}

Reply handleAdd(ServiceContext& context, CrawlJobs& jobs, Request& request) {
  const auto& body = request.body();
  const auto parsed = website::parseAddress(requiredString(body, "url"));
  if (!parsed.address) throw invalidField(parsed.problem);
  const auto& address = *parsed.address;
  int maxPages = context.settings.crawlMaxPages;
  int maxDepth = context.settings.crawlMaxDepth;
  if (hasField(body, "crawl_config") && !body["crawl_config"].is_null()) {
    const auto& config = body["crawl_config"];
    if (!config.is_object()) throw invalidField("Field 'crawl_config' must be an object");
    maxPages = configNumber(config, "max_pages", maxPages, 1, context.settings.crawlMaxPages);
    maxDepth = configNumber(config, "max_depth", maxDepth, 0, 10);
  }
  // Checked now for a clear answer; the crawl checks again before every connection.
  const auto check = website::checkHost(address.host, context.settings.allowPrivateCrawl, website::systemResolver());
  if (!check.problem.empty()) throw invalidField(check.problem);
  const auto now = context.clock();
  const auto& identity = request.identity();
  auto source = context.database.transaction([&](Connection& connection) {
    const auto id = WebsiteStore::create(connection, identity, address.text(), website::siteDomain(address.host),
                                         maxPages, maxDepth, now);
    if (!id) throw conflict("This website has already been added");
    return *WebsiteStore::find(connection, identity, *id, now);
  });
  jobs.start(source["id"].get<std::string>());
  return Reply::json(std::move(source), 201);
}

Reply handleDelete(ServiceContext& context, CrawlJobs& jobs, Request& request) {
  const auto& id = request.parameter("id");
  const bool found = context.database.transaction(
      [&](Connection& connection) { return WebsiteStore::remove(connection, request.identity(), id); });
  if (!found) throw notFound(sourceNotFound);
  jobs.cancel(id);
  return Reply::noContent();
}

Reply handleEnabled(ServiceContext& context, Request& request) {
  const bool enabled = requiredBool(request.body(), "enabled");
  const auto& id = request.parameter("id");
  const auto now = context.clock();
  auto source = context.database.transaction([&](Connection& connection) {
    if (!WebsiteStore::setEnabled(connection, request.identity(), id, enabled, now)) throw notFound(sourceNotFound);
    return *WebsiteStore::find(connection, request.identity(), id, now);
  });
  return Reply::json(std::move(source));
}

Reply handleRecrawl(ServiceContext& context, CrawlJobs& jobs, Request& request) {
  const auto& id = request.parameter("id");
  const auto now = context.clock();
  bool queued = false;
  auto source = context.database.transaction([&](Connection& connection) {
    const auto status = WebsiteStore::status(connection, request.identity(), id);
    if (!status) throw notFound(sourceNotFound);
    // A crawl already waiting or running is the one asked for.
    if (*status != "pending" && *status != "crawling") {
      WebsiteStore::markPending(connection, id, now);
      queued = true;
    }
    return *WebsiteStore::find(connection, request.identity(), id, now);
  });
  if (queued) jobs.start(id);
  return Reply::json(std::move(source), 202);
}

Reply handleProgress(CrawlJobs& jobs, Request& request) {
  auto progress = jobs.progress(request.identity(), request.parameter("id"));
  if (!progress) throw notFound(sourceNotFound);
  return Reply::json(std::move(*progress));
}

Reply handlePages(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  return Reply::json(context.database.read([&](Connection& connection) {
    if (!WebsiteStore::status(connection, request.identity(), id)) throw notFound(sourceNotFound);
    return WebsiteStore::pages(connection, request.identity(), id);
  }));
}

Reply handleStats(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  return Reply::json(
      context.database.read([&](Connection& connection) { return WebsiteStore::stats(connection, request.identity(), now); }));
}

}  // namespace

void registerWebsiteRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  auto jobs = std::make_shared<CrawlJobs>(context);
  const auto withJobs = [&context, jobs](Reply (*handler)(ServiceContext&, CrawlJobs&, Request&)) {
    return [&context, jobs, handler](Request& request) { return handler(context, *jobs, request); };
  };
  router.get("/website/sources", bind(handleList));
  router.post("/website/sources", withJobs(handleAdd));
  router.httpDelete("/website/sources/{id}", withJobs(handleDelete));
  router.put("/website/sources/{id}/enabled", bind(handleEnabled));
  router.post("/website/sources/{id}/recrawl", withJobs(handleRecrawl));
  router.get("/website/sources/{id}/crawl-progress", [jobs](Request& request) { return handleProgress(*jobs, request); });
  router.get("/website/sources/{id}/pages", bind(handlePages));
  router.get("/website/stats", bind(handleStats));
}

}  // namespace norva
