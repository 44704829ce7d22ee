/*
 * Keeps the websites a user has added, the state of their crawls and the passages read from them.
 * A source is created, picked up by the crawler through its pending or crawling status, and ends
 * as completed with fresh passages or as failed with an error. Methods taking an identity limit
 * themselves to that user's rows, while the crawl steps work on a bare id. The connection is
 * passed into each call, so the database holds all state.
 */
#include "website/WebsiteStore.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "knowledge/KnowledgeMatch.h"

namespace norva::website {

namespace {

// `readSource` reads these columns by position, from 0 for id to 10 for updated_at, so a change in
// the order here must be made there too.
constexpr const char* sourceColumns =
    "id, url, domain, status, enabled, pages_crawled, total_chunks, crawl_error, last_crawled_at, created_at, "
    "updated_at";

nlohmann::json readSource(const Query& row, TimePoint now) {
  auto status = row.text(3);
  const auto lastCrawled = row.optionalText(8);
  // "stale" is worked out on reading and not written to the table, so queries on the status column
  // see "completed". The times are compared as text, which works because `last_crawled_at` was
  // written by the same `formatIsoTime`.
  if (status == "completed" && lastCrawled && *lastCrawled < formatIsoTime(now - staleAfter)) status = "stale";
  const auto error = row.optionalText(7);
  return nlohmann::json{{"id", row.text(0)},
                        {"url", row.text(1)},
                        {"domain", row.text(2)},
                        {"status", status},
                        {"enabled", row.boolean(4)},
                        {"pages_crawled", row.integer(5)},
                        {"total_chunks", row.integer(6)},
                        {"crawl_error", error ? nlohmann::json(*error) : nlohmann::json(nullptr)},
                        {"last_crawled_at", lastCrawled ? nlohmann::json(*lastCrawled) : nlohmann::json(nullptr)},
                        {"created_at", row.text(9)},
                        {"updated_at", row.text(10)}};
}

}  // namespace

nlohmann::json WebsiteStore::list(Connection& connection, const Identity& identity, TimePoint now) {
  auto rows = connection.query(std::string("SELECT ") + sourceColumns +
                               " FROM website_sources WHERE user_id = ? AND tenant_id = ? ORDER BY seq DESC");
  rows.bind(identity.userId).bind(identity.tenantId);
  nlohmann::json sources = nlohmann::json::array();
  while (rows.step()) sources.push_back(readSource(rows, now));
  return sources;
}

// A source of another user gives the same empty result as an unknown id.
std::optional<nlohmann::json> WebsiteStore::find(Connection& connection, const Identity& identity,
                                                 const std::string& id, TimePoint now) {
  auto row = connection.query(std::string("SELECT ") + sourceColumns +
                              " FROM website_sources WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  return readSource(row, now);
}

// Returns the new id, or nothing when the user already has this url. The comparison is on the
// exact text, so callers should pass one normal spelling.
std::optional<std::string> WebsiteStore::create(Connection& connection, const Identity& identity,
                                                const std::string& url, const std::string& domain, int maxPages,
                                                int maxDepth, TimePoint now) {
  auto existing = connection.query("SELECT 1 FROM website_sources WHERE user_id = ? AND url = ?");
  if (existing.bind(identity.userId).bind(url).step()) return std::nullopt;
  const auto id = newId();
  const auto time = formatIsoTime(now);
  // Status, enabled flag and counters are not listed, so a new row takes them from the table's
  // defaults.
  connection
      .query("INSERT INTO website_sources (id, tenant_id, user_id, url, domain, max_pages, max_depth, created_at, "
             "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id).bind(identity.tenantId).bind(identity.userId).bind(url).bind(domain).bind(maxPages).bind(maxDepth)
      .bind(time).bind(time).run();
  return id;
}

bool WebsiteStore::remove(Connection& connection, const Identity& identity, const std::string& id) {
  // The deletes below filter by id alone, so this lookup is what keeps a user from removing
  // someone else's source.
  if (!status(connection, identity, id)) return false;
  connection.query("DELETE FROM website_passages WHERE source_id = ?").bind(id).run();
  connection.query("DELETE FROM website_sources WHERE id = ?").bind(id).run();
  return true;
}

bool WebsiteStore::setEnabled(Connection& connection, const Identity& identity, const std::string& id, bool enabled,
                              TimePoint now) {
  connection.query("UPDATE website_sources SET enabled = ?, updated_at = ? WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(enabled).bind(formatIsoTime(now)).bind(id).bind(identity.userId).bind(identity.tenantId).run();
  // Must be read straight after the update; zero means that no row has this id under this
  // identity.
  return connection.changes() > 0;
}

// Gives the stored status, so an old crawl still reads "completed" here where `list` and `find`
// show "stale".
std::optional<std::string> WebsiteStore::status(Connection& connection, const Identity& identity,
                                                const std::string& id) {
  auto row = connection.query("SELECT status FROM website_sources WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  return row.text(0);
}

// Clears the last error and makes the source visible to `toCrawl` and `unfinished` again.
// Ownership is not checked here, so it has to be settled before the call.
void WebsiteStore::markPending(Connection& connection, const std::string& id, TimePoint now) {
  connection.query("UPDATE website_sources SET status = 'pending', crawl_error = NULL, updated_at = ? WHERE id = ?")
      .bind(formatIsoTime(now)).bind(id).run();
}

// Yields nothing when the source was removed or its crawl has already completed or failed.
// "crawling" is accepted too, so a crawl that was cut short can be taken up again. The identity
// comes from the row, since the crawler has only an id to start from.
std::optional<SourceToCrawl> WebsiteStore::toCrawl(Connection& connection, const std::string& id) {
  auto row = connection.query(
      "SELECT tenant_id, user_id, url, max_pages, max_depth FROM website_sources "
      "WHERE id = ? AND status IN ('pending', 'crawling')");
  if (!row.bind(id).step()) return std::nullopt;
  SourceToCrawl source;
  source.identity.tenantId = row.text(0);
  source.identity.userId = row.text(1);
  source.url = row.text(2);
  source.maxPages = static_cast<int>(row.integer(3));
  source.maxDepth = static_cast<int>(row.integer(4));
  return source;
}

// Uses the same two statuses as `toCrawl`, and the two lists must stay alike or ids returned here
// would find nothing to crawl. The longest untouched source comes first.
std::vector<std::string> WebsiteStore::unfinished(Connection& connection) {
  auto rows = connection.query("SELECT id FROM website_sources WHERE status IN ('pending', 'crawling') ORDER BY updated_at, seq");
  std::vector<std::string> ids;
  while (rows.step()) ids.push_back(rows.text(0));
  return ids;
}

void WebsiteStore::markCrawling(Connection& connection, const std::string& id, TimePoint now) {
  connection.query("UPDATE website_sources SET status = 'crawling', updated_at = ? WHERE id = ?")
      .bind(formatIsoTime(now)).bind(id).run();
}

// Passages and counters of an earlier crawl stay as they are; only status, error and update time
// change.
void WebsiteStore::markFailed(Connection& connection, const std::string& id, const std::string& error, TimePoint now) {
  connection.query("UPDATE website_sources SET status = 'failed', crawl_error = ?, updated_at = ? WHERE id = ?")
      .bind(error).bind(formatIsoTime(now)).bind(id).run();
}

bool WebsiteStore::replacePassages(Connection& connection, const std::string& id, const SourceToCrawl& source,
                                   const CrawlResult& crawl, TimePoint now) {
  // The source may have been removed while it was being crawled; without this check its passages
  // would be stored with no source to delete them through.
  auto exists = connection.query("SELECT 1 FROM website_sources WHERE id = ?");
  if (!exists.bind(id).step()) return false;
  // The old passages go even when the crawl brought none, in which case the source ends as
  // completed with 0 chunks.
  connection.query("DELETE FROM website_passages WHERE source_id = ?").bind(id).run();
  std::int64_t chunks = 0;
  for (const auto& page : crawl.pages) {
    for (const auto& passage : page.passages) {
      const auto passageId =
          knowledge::addWebsitePassage(connection, source.identity, page.url, page.title, passage, page.category, now);
      // The link to the source is set afterwards, by the id just returned. Without it the passage
      // would be missed by `pages`, `categories`, `remove` and the next replacement.
      connection.query("UPDATE website_passages SET source_id = ? WHERE id = ?").bind(id).bind(passageId).run();
      ++chunks;
    }
  }
  const auto time = formatIsoTime(now);
  // Two pages with 3 and 2 passages give `total_chunks` 5, while `pages_crawled` is the crawler's
  // own count and not the number of pages in the result.
  connection
      .query("UPDATE website_sources SET status = 'completed', crawl_error = NULL, pages_crawled = ?, total_chunks = ?, "
             "last_crawled_at = ?, updated_at = ? WHERE id = ?")
      .bind(static_cast<std::int64_t>(crawl.pagesCrawled)).bind(chunks).bind(time).bind(time).bind(id).run();
  return true;
}

// Counts pages, not passages: a pricing page split into 4 passages adds 1 to "pricing". There is
// no identity filter, so the caller has to know that the source is the user's.
nlohmann::json WebsiteStore::categories(Connection& connection, const std::string& id) {
  auto rows = connection.query(
      "SELECT category, COUNT(DISTINCT page_url) FROM website_passages WHERE source_id = ? GROUP BY category ORDER BY category");
  rows.bind(id);
  nlohmann::json found = nlohmann::json::object();
  while (rows.step()) found[rows.text(0)] = rows.integer(1);
  return found;
}

nlohmann::json WebsiteStore::pages(Connection& connection, const Identity& identity, const std::string& id) {
  // Title and category are read without being grouped on, which works because `replacePassages`
  // gives all passages of a page the same ones. The lowest seq of each page sets the order.
  auto rows = connection.query(
      "SELECT page_url, page_title, category, COUNT(*) FROM website_passages "
      "WHERE source_id = ? AND user_id = ? AND tenant_id = ? GROUP BY page_url ORDER BY MIN(seq)");
  rows.bind(id).bind(identity.userId).bind(identity.tenantId);
  nlohmann::json pages = nlohmann::json::array();
  while (rows.step()) {
    pages.push_back({{"url", rows.text(0)}, {"title", rows.text(1)}, {"category", rows.text(2)}, {"chunks", rows.integer(3)}});
  }
  return pages;
}

nlohmann::json WebsiteStore::stats(Connection& connection, const Identity& identity, TimePoint now) {
  // SUM over no rows is NULL, so COALESCE turns it into 0 for a user without sources. An aggregate
  // without GROUP BY gives one row in any case, which is why the result of `step` is not checked.
  auto sources = connection.query(
      "SELECT COUNT(*), COALESCE(SUM(pages_crawled), 0) FROM website_sources WHERE user_id = ? AND tenant_id = ?");
  sources.bind(identity.userId).bind(identity.tenantId).step();
  // A use is a reply draft written from a website passage.
  auto usage = connection.query(
      "SELECT COUNT(*), COALESCE(SUM(created_at >= ?), 0) FROM email_drafts "
      "WHERE user_id = ? AND tenant_id = ? AND json_valid(metadata) AND json_extract(metadata, '$.website_tool_used') = 1");
  // The time is bound first because its placeholder stands in the SELECT list, ahead of the WHERE
  // clause. The week is the last 168 hours, not a calendar week, and the SUM adds 1 for each draft
  // created since then.
  usage.bind(formatIsoTime(now - std::chrono::hours(24 * 7))).bind(identity.userId).bind(identity.tenantId).step();
  return nlohmann::json{{"sources_count", sources.integer(0)},
                        {"total_pages", sources.integer(1)},
                        {"total_usage", usage.integer(0)},
                        {"usage_this_week", usage.integer(1)}};
}

}  // namespace norva::website
