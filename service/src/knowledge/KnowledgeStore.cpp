/*
 * Keeps knowledge documents and FAQ templates in SQL tables and hands them back as JSON. Reads
 * that may reach a colleague's rows append one of the two visibility conditions and fill it
 * through `bindVisible`, while edits and deletions match the owner's user and tenant id in their
 * own WHERE clause. The JSON builders read columns by position, so they are tied to the SELECT
 * lists beside them. FAQ texts are also copied into a search table that `createFaq` and
 * `updateFaq` refresh after writing. Nothing here opens a transaction; a caller that needs several
 * statements to stand or fall together must wrap them.
 */
#include "knowledge/KnowledgeStore.h"

#include <algorithm>

#include "assistant/text_tools.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "http/HttpError.h"
#include "knowledge/KnowledgeMatch.h"

namespace norva::knowledge {

// Sharing is worked out when the query runs: the owner and the caller must both be members of some
// common organisation at that moment. EXISTS keeps a document to one row even if they have several
// organisations in common. The text relies on the alias `d` for the documents table.
const char* const documentVisibleToCaller =
    "((d.user_id = ? AND d.tenant_id = ?) OR (d.shared_with_organization = 1 AND EXISTS ("
    "SELECT 1 FROM organization_members theirs JOIN organization_members mine "
    "ON mine.organization_id = theirs.organization_id "
    "WHERE theirs.tenant_id = d.tenant_id AND theirs.user_id = d.user_id AND mine.tenant_id = ? AND mine.user_id = ?)))";

// Unlike a document, which has a yes/no flag, a template names the organisation it is shared with.
// Both the owner and the caller must belong to that one, so a template drops out of colleagues'
// view once its owner is no longer a member. The table must have the alias `f`.
const char* const faqVisibleToCaller =
    "((f.user_id = ? AND f.tenant_id = ?) OR (f.organization_id IS NOT NULL AND EXISTS ("
    "SELECT 1 FROM organization_members theirs JOIN organization_members mine "
    "ON mine.organization_id = theirs.organization_id "
    "WHERE theirs.organization_id = f.organization_id AND theirs.tenant_id = f.tenant_id "
    "AND theirs.user_id = f.user_id AND mine.tenant_id = ? AND mine.user_id = ?)))";

// The four values go to the next free placeholders, so whatever stands before the condition in the
// SQL must be bound first and whatever follows it afterwards. Returning the query lets callers
// chain `run()`.
Query& bindVisible(Query& query, const Identity& identity) {
  return query.bind(identity.userId).bind(identity.tenantId).bind(identity.tenantId).bind(identity.userId);
}

namespace {

// Byte limits for the two previews that `storeDocument` derives from the first chunk.
constexpr std::size_t summaryBytes = 300;
constexpr std::size_t snippetBytes = 600;

// `documentJson` reads these columns by number, from 0 (id) to 17 (snippet), so a column added or
// moved here must be matched there. The join is an inner one: a document whose owner has no row in
// `users` is not returned.
constexpr const char* documentColumns =
    "SELECT d.id, d.filename, d.file_type, d.file_size_bytes, d.processing_status, d.processing_error, "
    "d.created_at, d.updated_at, d.last_used_at, d.usage_count, d.chunk_count, d.enabled, "
    "d.shared_with_organization, d.user_id, d.tenant_id, u.name, d.document_summary, d.snippet "
    "FROM knowledge_documents d JOIN users u ON u.id = d.user_id ";

// Keeps SQL NULL apart from an empty text, so `updateFaq` can write an untouched NULL column back
// as NULL.
std::optional<std::string> optionalText(const Query& row, int column) {
  if (row.isNull(column)) return std::nullopt;
  return row.text(column);
}

nlohmann::json nullableText(const Query& row, int column) {
  return row.isNull(column) ? nlohmann::json(nullptr) : nlohmann::json(row.text(column));
}

// Expects a row selected with `documentColumns`. The identity decides whether the row is shown as
// the caller's own or as a colleague's.
nlohmann::json documentJson(const Query& row, const Identity& identity, bool withDetail) {
  // User id and tenant id must both match for a row to count as the caller's own, the same pair
  // the visibility condition compares. The owner's name goes out just for a colleague's row.
  const bool fromColleague = row.text(13) != identity.userId || row.text(14) != identity.tenantId;
  nlohmann::json document{
      {"id", row.text(0)},
      {"filename", row.text(1)},
      {"file_type", nullableText(row, 2)},
      {"file_size_bytes", row.isNull(3) ? nlohmann::json(nullptr) : nlohmann::json(row.integer(3))},
      {"processing_status", row.text(4)},
      {"processing_error", nullableText(row, 5)},
      {"created_at", row.text(6)},
      {"updated_at", row.text(7)},
      {"last_used_at", nullableText(row, 8)},
      {"usage_count", row.integer(9)},
      {"chunk_count", row.integer(10)},
      {"enabled", row.boolean(11)},
      {"shared_with_organization", row.boolean(12)},
      {"is_organization_shared", fromColleague},
      {"shared_by_name", fromColleague ? nlohmann::json(row.text(15)) : nlohmann::json(nullptr)}};
  // The list view leaves these two texts out to keep its answer small; the keys are then absent
  // rather than null.
  if (withDetail) {
    document["document_summary"] = nullableText(row, 16);
    document["snippet"] = nullableText(row, 17);
  }
  return document;
}

// Read by position in `faqJson`, from 0 (id) to 14 (source). COALESCE gives a template without an
// update time its creation time, so `updated_at` can be read as plain text there.
constexpr const char* faqColumns =
    "SELECT f.id, f.question, f.answer_template, f.category, f.keywords, f.enabled, f.is_active, f.usage_count, "
    "f.organization_id, f.user_id, f.tenant_id, u.name, f.created_at, COALESCE(f.updated_at, f.created_at), f.source "
    "FROM faq_templates f JOIN users u ON u.id = f.user_id ";

nlohmann::json faqJson(const Query& row, const Identity& identity) {
  const bool fromColleague = row.text(9) != identity.userId || row.text(10) != identity.tenantId;
  // With exceptions turned off, a text that does not parse yields a discarded value, which is not
  // an array. The check below turns that, and valid JSON of another kind, into an empty list, so
  // one bad row cannot fail a whole listing.
  auto keywords = nlohmann::json::parse(row.text(4), nullptr, false);
  if (!keywords.is_array()) keywords = nlohmann::json::array();
  return {{"id", row.text(0)},
          {"question", row.text(1)},
          {"answer_template", row.text(2)},
          {"category", nullableText(row, 3)},
          {"keywords", std::move(keywords)},
          {"enabled", row.boolean(5)},
          {"is_active", row.boolean(6)},
          {"usage_count", row.integer(7)},
          {"organization_id", nullableText(row, 8)},
          {"is_organization_shared", fromColleague},
          {"shared_by_name", fromColleague ? nlohmann::json(row.text(11)) : nlohmann::json(nullptr)},
          {"created_at", row.text(12)},
          {"updated_at", row.text(13)},
          {"source", row.text(14)}};
}

// Joins the keywords into one text for the search table: "price" and "refund" become "price refund
// ". The trailing space stays.
std::string keywordText(const std::vector<std::string>& keywords) {
  std::string text;
  for (const auto& keyword : keywords) text += keyword + ' ';
  return text;
}

// Deleting first makes this work for a new template and for a changed one alike. The search row
// takes the template's `seq` as its rowid, which is what links the two tables.
void indexFaq(Connection& connection, std::int64_t seq, const std::string& question, const std::string& answer,
              const std::string& keywords) {
  connection.query("DELETE FROM faq_search WHERE rowid = ?").bind(seq).run();
  connection.query("INSERT INTO faq_search (rowid, question, answer, keywords) VALUES (?, ?, ?, ?)")
      .bind(seq).bind(question).bind(answer).bind(keywords).run();
}

// Takes the first membership row found, or nothing when the caller belongs to no organisation.
std::optional<std::string> callerOrganization(Connection& connection, const Identity& identity) {
  auto row = connection.query("SELECT organization_id FROM organization_members WHERE tenant_id = ? AND user_id = ?");
  if (!row.bind(identity.tenantId).bind(identity.userId).step()) return std::nullopt;
  return row.text(0);
}

// Turns a request value into a keyword list, throwing when it is not an array or holds something
// other than text. Keywords after the fiftieth are dropped without an error, yet their type is
// still checked, so a number in place 51 is refused too.
std::vector<std::string> keywordsOf(const nlohmann::json& value) {
  if (!value.is_array()) throw invalidField("Field 'keywords' must be a list of texts");
  std::vector<std::string> keywords;
  for (const auto& keyword : value) {
    if (!keyword.is_string()) throw invalidField("Field 'keywords' must be a list of texts");
    if (keywords.size() < 50) keywords.push_back(assistant::shorten(keyword.get<std::string>(), 200));
  }
  return keywords;
}

// The form in which questions are compared. Both sides of a comparison must pass through it, as
// `hasFaqQuestion` does.
std::string normalQuestion(const std::string& question) {
  return assistant::collapseWhitespace(assistant::toLower(assistant::trim(question)));
}

}  // namespace

// Writes the document row and then its chunks, and returns the new id. The row is marked
// 'completed' from the start because the chunks arrive ready made.
std::string storeDocument(Connection& connection, const Identity& identity, const NewDocument& document,
                          TimePoint now) {
  const auto id = newId();
  const auto time = formatIsoTime(now);
  std::string summary;
  std::string snippet;
  // Both previews come from the first chunk alone. A document without chunks leaves them empty,
  // and they are then stored as NULL.
  if (!document.chunks.empty()) {
    snippet = assistant::shorten(document.chunks.front().content, snippetBytes);
    for (const auto& sentence : assistant::splitSentences(document.chunks.front().content)) {
      // The first sentence is taken whatever its length; later ones are added while they fit. With
      // 120 bytes so far, a sentence of 150 gives 271 with its space, and a further one of 40
      // would make 311, so the loop stops there.
      if (!summary.empty() && summary.size() + sentence.size() > summaryBytes) break;
      summary += (summary.empty() ? "" : " ") + sentence;
    }
    // Still needed after the loop: a first sentence may be longer than the limit by itself, and
    // the joining space is not counted, so 150 and 150 bytes pass the check but make 301.
    summary = assistant::shorten(summary, summaryBytes);
  }
  // Empty file type, stored name, summary and snippet are bound as NULL, so readers see a missing
  // value as null instead of as an empty text.
  connection
      .query("INSERT INTO knowledge_documents (id, tenant_id, user_id, filename, file_type, file_size_bytes, "
             "stored_name, source, processing_status, document_summary, snippet, chunk_count, created_at, updated_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'completed', ?, ?, ?, ?, ?)")
      .bind(id).bind(identity.tenantId).bind(identity.userId).bind(document.filename)
      .bind(document.fileType.empty() ? std::optional<std::string>() : std::optional(document.fileType))
      .bind(document.fileSizeBytes)
      .bind(document.storedName.empty() ? std::optional<std::string>() : std::optional(document.storedName))
      .bind(document.source).bind(summary.empty() ? std::optional<std::string>() : std::optional(summary))
      .bind(snippet.empty() ? std::optional<std::string>() : std::optional(snippet))
      .bind(static_cast<std::int64_t>(document.chunks.size())).bind(time).bind(time).run();
  // Chunks are numbered from 0 in document order, after the row whose id they carry has been
  // inserted.
  std::int64_t index = 0;
  for (const auto& chunk : document.chunks) {
    addKnowledgeChunk(connection, identity, id, chunk.title, chunk.content, now, index++);
  }
  return id;
}

// Newest first, with `seq` settling the order of documents that have the same creation time.
// Disabled documents are listed as well, since the query does not filter on `enabled`.
nlohmann::json listDocuments(Connection& connection, const Identity& identity) {
  auto rows = connection.query(std::string(documentColumns) + "WHERE " + documentVisibleToCaller +
                               " ORDER BY d.created_at DESC, d.seq DESC");
  bindVisible(rows, identity);
  nlohmann::json documents = nlohmann::json::array();
  while (rows.step()) documents.push_back(documentJson(rows, identity, false));
  return documents;
}

// An unknown id and a document the caller may not see give the same empty result, so the answer
// does not reveal that the id exists.
std::optional<nlohmann::json> findDocument(Connection& connection, const Identity& identity, const std::string& id,
                                           bool withSnippet) {
  auto row = connection.query(std::string(documentColumns) + "WHERE d.id = ? AND " + documentVisibleToCaller);
  bindVisible(row.bind(id), identity);
  if (!row.step()) return std::nullopt;
  auto document = documentJson(row, identity, true);
  // The detail view always loads both texts; without `withSnippet` the summary stays and the
  // longer snippet is taken out again.
  if (!withSnippet) document.erase("snippet");
  return document;
}

namespace {

// Sets one boolean column of a document the caller owns. `column` becomes part of the SQL text and
// cannot be bound, so it must be a fixed name from the code, as in both callers below, and not a
// value from a request.
bool updateOwnDocument(Connection& connection, const Identity& identity, const std::string& id, const char* column,
                       bool value, TimePoint now) {
  connection
      .query(std::string("UPDATE knowledge_documents SET ") + column +
             " = ?, updated_at = ? WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(value).bind(formatIsoTime(now)).bind(id).bind(identity.userId).bind(identity.tenantId).run();
  // Must directly follow the UPDATE, since it reports on the latest change. Zero means that no row
  // had this id and this owner.
  return connection.changes() > 0;
}

}  // namespace

bool setDocumentEnabled(Connection& connection, const Identity& identity, const std::string& id, bool enabled,
                        TimePoint now) {
  return updateOwnDocument(connection, identity, id, "enabled", enabled, now);
}

bool setDocumentSharing(Connection& connection, const Identity& identity, const std::string& id, bool shared,
                        TimePoint now) {
  return updateOwnDocument(connection, identity, id, "shared_with_organization", shared, now);
}

// Deletes an owned document and returns its stored name, which has to be read before the row is
// gone. The name is empty when no file was kept. The file itself is not touched here; that is left
// to the caller.
std::optional<RemovedDocument> removeDocument(Connection& connection, const Identity& identity,
                                              const std::string& id) {
  auto row = connection.query(
      "SELECT COALESCE(stored_name, '') FROM knowledge_documents WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  RemovedDocument removed{row.text(0)};
  // The chunks go first, so none is left pointing to a document that no longer exists.
  connection.query("DELETE FROM knowledge_chunks WHERE document_id = ? AND user_id = ? AND tenant_id = ?")
      .bind(id).bind(identity.userId).bind(identity.tenantId).run();
  connection.query("DELETE FROM knowledge_documents WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(id).bind(identity.userId).bind(identity.tenantId).run();
  return removed;
}

// Inserts the template, indexes it for search and returns it in the form `findFaq` gives.
nlohmann::json createFaq(Connection& connection, const Identity& identity, const FaqInput& input, TimePoint now) {
  const auto id = newId();
  const auto time = formatIsoTime(now);
  // The list is stored as JSON text in a single column; no keywords become "[]", which reads back
  // as an empty list.
  nlohmann::json keywords = input.keywords;
  connection
      .query("INSERT INTO faq_templates (id, tenant_id, user_id, question, answer_template, category, keywords, "
             "enabled, source, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id).bind(identity.tenantId).bind(identity.userId).bind(input.question).bind(input.answer)
      .bind(input.category).bind(keywords.dump()).bind(input.enabled).bind(input.source).bind(time).bind(time).run();
  // The search table is keyed by `seq`, which the database assigns on insert, so it is looked up
  // through the id just written.
  auto seq = connection.query("SELECT seq FROM faq_templates WHERE id = ?");
  seq.bind(id).step();
  indexFaq(connection, seq.integer(0), input.question, input.answer, keywordText(input.keywords));
  // The result can be dereferenced because the row was just written under the caller's own ids,
  // which satisfies the first half of the visibility condition. It also relies on the caller
  // having a row in `users`, because of the join.
  return *findFaq(connection, identity, id);
}

// Disabled and inactive templates are included, each with its two flags, so the reader of the list
// has to tell them apart.
nlohmann::json listFaqs(Connection& connection, const Identity& identity) {
  auto rows = connection.query(std::string(faqColumns) + "WHERE " + faqVisibleToCaller +
                               " ORDER BY f.created_at DESC, f.seq DESC");
  bindVisible(rows, identity);
  nlohmann::json faqs = nlohmann::json::array();
  while (rows.step()) faqs.push_back(faqJson(rows, identity));
  return faqs;
}

// Finds a colleague's shared template as well, unlike `updateFaq` and `removeFaq`, which accept
// the owner alone.
std::optional<nlohmann::json> findFaq(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query(std::string(faqColumns) + "WHERE f.id = ? AND " + faqVisibleToCaller);
  bindVisible(row.bind(id), identity);
  if (!row.step()) return std::nullopt;
  return faqJson(row, identity);
}

// Loads the current values, lays the given fields over them and writes the whole set back, so a
// field missing from `changes` keeps its value. Every check on `changes` comes before the UPDATE;
// a refused field leaves the row and the search table as they were.
std::optional<nlohmann::json> updateFaq(Connection& connection, const Identity& identity, const std::string& id,
                                        const nlohmann::json& changes, TimePoint now) {
  auto row = connection.query(
      "SELECT seq, question, answer_template, category, keywords, enabled, is_active, organization_id "
      "FROM faq_templates WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  const auto seq = row.integer(0);
  auto question = row.text(1);
  auto answer = row.text(2);
  auto category = optionalText(row, 3);
  auto keywords = nlohmann::json::parse(row.text(4), nullptr, false);
  if (!keywords.is_array()) keywords = nlohmann::json::array();
  bool enabled = row.boolean(5);
  bool active = row.boolean(6);
  auto organization = optionalText(row, 7);

  // Indexing a const JSON object with a missing key is undefined behaviour, so this and `flag` may
  // be called only after `contains` has confirmed the field.
  const auto text = [&](const char* field) {
    if (!changes[field].is_string()) throw invalidField(std::string("Field '") + field + "' must be text");
    return assistant::trim(changes[field].get<std::string>());
  };
  const auto flag = [&](const char* field) {
    if (!changes[field].is_boolean()) throw invalidField(std::string("Field '") + field + "' must be true or false");
    return changes[field].get<bool>();
  };
  if (changes.contains("question")) {
    question = text("question");
    // The text is already trimmed, so a question made of blanks alone is refused as well.
    if (question.empty()) throw invalidField("The question cannot be empty");
  }
  if (changes.contains("answer_template")) {
    answer = text("answer_template");
    if (answer.empty()) throw invalidField("The answer cannot be empty");
  }
  // Null and blank text both clear the category, so the column holds either NULL or a real text.
  if (changes.contains("category")) {
    category = changes["category"].is_null() ? std::nullopt : std::optional(text("category"));
    if (category && category->empty()) category.reset();
  }
  // The given list replaces the old one; it is not merged with it.
  if (changes.contains("keywords")) keywords = keywordsOf(changes["keywords"]);
  if (changes.contains("enabled")) enabled = flag("enabled");
  if (changes.contains("is_active")) active = flag("is_active");
  // Null ends the sharing; a text must name the organisation found for the caller.
  if (changes.contains("organization_id")) {
    if (changes["organization_id"].is_null()) {
      organization.reset();
    } else {
      // Sharing goes only to the caller's own organisation.
      const auto mine = callerOrganization(connection, identity);
      // The order of the tests matters: `mine` is dereferenced last, after the check that there is
      // a membership at all.
      if (!changes["organization_id"].is_string() || !mine || *mine != changes["organization_id"]) {
        throw invalidField("You can only share with your own organization");
      }
      organization = mine;
    }
  }
  // `seq` is enough to pick the row, because the SELECT above has already established that the
  // caller owns it.
  connection
      .query("UPDATE faq_templates SET question = ?, answer_template = ?, category = ?, keywords = ?, enabled = ?, "
             "is_active = ?, organization_id = ?, updated_at = ? WHERE seq = ?")
      .bind(question).bind(answer).bind(category).bind(keywords.dump()).bind(enabled).bind(active).bind(organization)
      .bind(formatIsoTime(now)).bind(seq).run();
  // Rewritten even when just a flag changed, which keeps the search texts equal to the row without
  // tracking which fields differ.
  indexFaq(connection, seq, question, answer, keywordText(keywords.get<std::vector<std::string>>()));
  return findFaq(connection, identity, id);
}

// Ownership is part of the DELETE itself, so a colleague's shared template gives false just like
// an unknown id.
bool removeFaq(Connection& connection, const Identity& identity, const std::string& id) {
  connection.query("DELETE FROM faq_templates WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(id).bind(identity.userId).bind(identity.tenantId).run();
  return connection.changes() > 0;
}

// Compares in code, one row at a time, because the stored questions keep their original spelling.
// Colleagues' shared templates do not count, so the same question may exist once per user.
bool hasFaqQuestion(Connection& connection, const Identity& identity, const std::string& question) {
  auto rows = connection.query("SELECT question FROM faq_templates WHERE user_id = ? AND tenant_id = ?");
  rows.bind(identity.userId).bind(identity.tenantId);
  const auto wanted = normalQuestion(question);
  while (rows.step()) {
    if (normalQuestion(rows.text(0)) == wanted) return true;
  }
  return false;
}

// Either id may be empty, and that half is then skipped. The visibility condition is used instead
// of ownership, so drafting from a colleague's shared row raises the counter on that row.
// `updated_at` is left alone, as use is not an edit.
void recordUse(Connection& connection, const Identity& identity, const std::string& faqTemplateId,
               const std::string& documentId, TimePoint now) {
  const auto time = formatIsoTime(now);
  if (!faqTemplateId.empty()) {
    // The alias in the UPDATE is needed because the visibility condition refers to its columns
    // through `f`.
    auto update = connection.query(
        "UPDATE faq_templates AS f SET usage_count = usage_count + 1 WHERE f.id = ? AND " +
        std::string(faqVisibleToCaller));
    bindVisible(update.bind(faqTemplateId), identity).run();
  }
  if (!documentId.empty()) {
    auto update = connection.query(
        "UPDATE knowledge_documents AS d SET usage_count = usage_count + 1, last_used_at = ? WHERE d.id = ? AND " +
        std::string(documentVisibleToCaller));
    // Time and id are bound ahead of the identity because their placeholders come first in the
    // statement.
    bindVisible(update.bind(time).bind(documentId), identity).run();
  }
}

// Runs both matchers on the typed text and brings their hits into one common shape, with `type`
// telling them apart. `limit` must not be negative, since it is also used as an offset into the
// result list.
nlohmann::json searchKnowledge(Connection& connection, const Identity& identity, const std::string& query,
                               std::int64_t limit) {
  const MatchText text{"", query, limit};
  nlohmann::json results = nlohmann::json::array();
  for (auto& faq : matchFaqs(connection, identity, text)) {
    results.push_back({{"id", faq["id"]},
                       {"type", "faq"},
                       {"title", faq["question"]},
                       {"snippet", assistant::shorten(faq["answer_template"].get<std::string>(), 400)},
                       {"sourceName", faq["question"]},
                       {"sourceId", faq["id"]},
                       {"score", faq["match_score"]},
                       {"metadata", {{"faq_template_id", faq["id"]}}}});
  }
  for (auto& passage : matchKnowledge(connection, identity, text)) {
    // A passage from a document without a file type gets the plain type "document".
    results.push_back({{"id", passage["id"]},
                       {"type", passage["file_type"].is_string() ? passage["file_type"] : nlohmann::json("document")},
                       {"title", passage["title"]},
                       {"snippet", passage["snippet"]},
                       {"sourceName", passage["filename"]},
                       {"sourceId", passage["document_id"]},
                       {"score", passage["match_score"]},
                       {"metadata", {{"chunk_index", passage["chunk_index"]}}}});
  }
  // Both kinds of hit are ranked together by score. The sort is stable, so at equal scores FAQ
  // templates stay ahead of passages and each kind keeps the order its matcher gave.
  std::stable_sort(results.begin(), results.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return a["score"].get<double>() > b["score"].get<double>();
  });
  // The limit went to the two matchers separately, so it is applied once more to the merged list,
  // after sorting, to keep the best hits of both.
  if (static_cast<std::int64_t>(results.size()) > limit) results.erase(results.begin() + limit, results.end());
  return results;
}

}  // namespace norva::knowledge
