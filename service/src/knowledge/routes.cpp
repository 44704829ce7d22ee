/*
 * Maps the HTTP interface of the knowledge base onto the functions of the knowledge namespace. A
 * handler checks and bounds its input, runs the work in a database read or transaction, and
 * answers with JSON; a lookup that finds nothing becomes a 404. Handlers that differ in one detail
 * share a helper that takes this detail as a parameter, as ranked() and switchDocument() do.
 * Registration at the end binds the paths to the handlers and creates the one upload job object
 * that both upload routes share.
 */
#include "knowledge/routes.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "assistant/text_tools.h"
#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "knowledge/KnowledgeMatch.h"
#include "knowledge/KnowledgeStore.h"
#include "knowledge/MailboxKnowledge.h"
#include "knowledge/ResolvedFaqs.h"
#include "knowledge/UploadJobs.h"

namespace norva {

namespace {

const char* const documentNotFound = "Document not found";
const char* const faqNotFound = "FAQ template not found";

// These limits count bytes, not letters: "ø" takes two bytes in UTF-8, so a question made of such
// letters ends at 1000.
constexpr std::size_t maxQuestionBytes = 2000;
constexpr std::size_t maxAnswerBytes = 20000;
constexpr std::size_t maxCategoryBytes = 200;
constexpr std::size_t maxFilesPerUpload = 20;

knowledge::MatchText matchText(const Request& request) {
  const auto& body = request.body();
  knowledge::MatchText text;
  text.subject = optionalString(body, "subject").value_or("");
  text.body = optionalString(body, "body").value_or("");
  // A missing or null limit leaves the default of MatchText in place. A number that is not whole
  // is refused, while a whole one is pulled into range: 0 becomes 1 and 500 becomes 50.
  if (hasField(body, "limit") && !body["limit"].is_null()) {
    if (!body["limit"].is_number_integer()) throw invalidField("Field 'limit' must be a whole number");
    text.limit = std::clamp<std::int64_t>(body["limit"].get<std::int64_t>(), 1, 50);
  }
  return text;
}

using Matcher = nlohmann::json (*)(Connection&, const Identity&, const knowledge::MatchText&);

// The three match routes differ only in the function passed as `match`. The body is checked first,
// so bad input is refused before a database read begins.
Reply ranked(ServiceContext& context, Request& request, Matcher match) {
  const auto text = matchText(request);
  return Reply::json(
      context.database.read([&](Connection& connection) { return match(connection, request.identity(), text); }));
}

Reply handleMatchFaqs(ServiceContext& context, Request& request) {
  return ranked(context, request, knowledge::matchFaqs);
}
Reply handleMatchKnowledge(ServiceContext& context, Request& request) {
  return ranked(context, request, knowledge::matchKnowledge);
}
Reply handleMatchWebsite(ServiceContext& context, Request& request) {
  return ranked(context, request, knowledge::matchWebsite);
}

// What the client called the file: shown back, never used as a path.
std::string displayName(const std::string& uploaded) {
  // Clients may send a whole path in either style, so both separators count: "C:\docs\prices.pdf"
  // becomes "prices.pdf".
  const auto slash = uploaded.find_last_of("/\\");
  const auto name = slash == std::string::npos ? uploaded : uploaded.substr(slash + 1);
  std::string clean;
  for (const unsigned char c : name) {
    // Drops control characters and keeps bytes from 0x80 up, so UTF-8 letters survive. The
    // unsigned type matters: as negative chars those bytes would fail the first test.
    if (c >= 0x20 && c != 0x7f) clean.push_back(static_cast<char>(c));
  }
  clean = assistant::shorten(assistant::trim(clean), 200);
  try {
    // A trial run: dump() throws on invalid UTF-8. Such a name is replaced here, as it would
    // otherwise break each later answer that contains it.
    static_cast<void>(nlohmann::json(clean).dump());
  } catch (const nlohmann::json::exception&) {
    return "document";
  }
  return clean.empty() ? "document" : clean;
}

nlohmann::json uploadStatusJson(const knowledge::KnowledgeUploadStatus& status) {
  nlohmann::json json{{"job_id", status.id},
                      {"status", status.status},
                      {"progress_percent", status.progressPercent},
                      {"error", status.error.empty() ? nlohmann::json(nullptr) : nlohmann::json(status.error)}};
  // The counts still grow while files are being stored, so they are given only once the job has
  // reached a final state.
  if (status.status == "completed" || status.status == "failed") {
    json["result"] = {{"faq_count", status.faqCount},
                      {"total_chunks", status.totalChunks},
                      {"document_count", status.documentCount},
                      {"errors", status.errors}};
  }
  return json;
}

Reply handleUpload(knowledge::KnowledgeUploadJobs& jobs, Request& request) {
  // A missing mode means smart, and so does an empty one, by way of uploadModeFrom().
  const auto mode = knowledge::uploadModeFrom(request.query("mode").value_or("smart"));
  if (!mode) throw invalidField("Unknown upload mode; use smart, knowledge, faq or both");
  std::vector<knowledge::UploadedDocument> files;
  for (const auto& part : request.files()) {
    // Both field names are accepted; parts under other names are ignored and do not count towards
    // the limit.
    if (part.field != "files" && part.field != "file") continue;
    // The job works on after this request has been answered, so it takes its own share of the
    // pointer to the saved file.
    files.push_back({part.savedFile, displayName(part.fileName), part.size});
  }
  if (files.empty()) throw invalidField("Choose one or more files to upload");
  if (files.size() > maxFilesPerUpload) {
    throw invalidField("Upload at most " + std::to_string(maxFilesPerUpload) + " files at once");
  }
  const auto status = jobs.start(request.identity(), request.language(), *mode, std::move(files));
  // 202 because the work has only been queued; the client follows it with the job id in the
  // answer.
  return Reply::json(uploadStatusJson(status), 202);
}

Reply handleUploadStatus(const knowledge::KnowledgeUploadJobs& jobs, Request& request) {
  const auto status = jobs.find(request.identity(), request.parameter("job_id"));
  if (!status) throw notFound("Upload not found");
  return Reply::json(uploadStatusJson(*status));
}

Reply handleDocuments(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read(
      [&](Connection& connection) { return knowledge::listDocuments(connection, request.identity()); }));
}

Reply handleDocument(ServiceContext& context, Request& request) {
  // Any value but "true" counts as no here, whereas queryFlag() refuses what it does not know.
  const bool withSnippet = request.query("snippet").value_or("") == "true";
  auto document = context.database.read([&](Connection& connection) {
    return knowledge::findDocument(connection, request.identity(), request.parameter("id"), withSnippet);
  });
  if (!document) throw notFound(documentNotFound);
  return Reply::json(std::move(*document));
}

bool queryFlag(const Request& request, std::string_view name) {
  const auto value = request.query(name);
  // A missing parameter equals neither text and is refused as well, so a switch is not flipped by
  // a default.
  if (value == "true") return true;
  if (value == "false") return false;
  throw invalidField("Query '" + std::string(name) + "' must be true or false");
}

using DocumentSwitch = bool (*)(Connection&, const Identity&, const std::string&, bool, TimePoint);

// Shared by the enabled and sharing routes: `flag` names the query parameter and `change` writes
// it.
Reply switchDocument(ServiceContext& context, Request& request, std::string_view flag, DocumentSwitch change) {
  const bool value = queryFlag(request, flag);
  const auto& id = request.parameter("id");
  // The document is read back in the transaction that changed it, so the answer shows the state
  // just written. When `change` reports false, nothing is read and the caller gets a 404.
  auto document = context.database.transaction([&](Connection& connection) -> std::optional<nlohmann::json> {
    if (!change(connection, request.identity(), id, value, context.clock())) return std::nullopt;
    return knowledge::findDocument(connection, request.identity(), id, false);
  });
  if (!document) throw notFound(documentNotFound);
  return Reply::json(std::move(*document));
}

Reply handleDocumentEnabled(ServiceContext& context, Request& request) {
  return switchDocument(context, request, "enabled", knowledge::setDocumentEnabled);
}

Reply handleDocumentSharing(ServiceContext& context, Request& request) {
  return switchDocument(context, request, "shared_with_organization", knowledge::setDocumentSharing);
}

Reply handleDeleteDocument(ServiceContext& context, Request& request) {
  const auto removed = context.database.transaction([&](Connection& connection) {
    return knowledge::removeDocument(connection, request.identity(), request.parameter("id"));
  });
  if (!removed) throw notFound(documentNotFound);
  // The file goes only after the transaction has succeeded; the other way round, a failed deletion
  // would leave a document without its file. A document with no kept file is skipped, as an empty
  // name would point at the directory itself.
  if (!removed->storedName.empty()) {
    // A file that cannot be removed does not fail the request: its document is gone, and the sweep
    // at the next start tries again.
    std::error_code ignored;
    std::filesystem::remove(knowledge::documentDirectoryFor(context.settings.databasePath) / removed->storedName,
                            ignored);
  }
  return Reply::json({{"success", true}});
}

Reply handleSearch(ServiceContext& context, Request& request) {
  const auto query = trimmed(optionalString(request.body(), "query").value_or(""));
  if (query.size() > maxQuestionBytes) throw invalidField("The search is too long");
  // A blank search is answered with an empty list, not an error.
  if (query.empty()) return Reply::json(nlohmann::json::array());
  std::int64_t limit = 10;
  // Unlike in matchText(), a limit that is not a whole number is ignored and 10 stays in force.
  if (hasField(request.body(), "limit") && request.body()["limit"].is_number_integer()) {
    limit = std::clamp<std::int64_t>(request.body()["limit"].get<std::int64_t>(), 1, 50);
  }
  return Reply::json(context.database.read([&](Connection& connection) {
    return knowledge::searchKnowledge(connection, request.identity(), query, limit);
  }));
}

// Measures the text after trimming, so blanks around it do not count. A missing field is the same
// as an empty one: refused when required, otherwise returned as "".
std::string boundedText(const nlohmann::json& body, std::string_view field, std::size_t limit, bool required) {
  auto value = trimmed(optionalString(body, field).value_or(""));
  if (required && value.empty()) throw invalidField("Field '" + std::string(field) + "' cannot be empty");
  if (value.size() > limit) throw HttpError(413, "Field '" + std::string(field) + "' is too long");
  return value;
}

// An update hands the raw body on to updateFaq(), so the lengths are checked here beforehand.
// Fields that are absent or not texts pass through untouched.
void checkFaqChanges(const nlohmann::json& body) {
  if (!body.is_object()) throw invalidField("The body must be an object");
  for (const auto& [field, limit] : {std::pair{"question", maxQuestionBytes}, std::pair{"answer_template", maxAnswerBytes},
                                     std::pair{"category", maxCategoryBytes}}) {
    // The order of the tests matters: on a const object [] must not be used with a missing key,
    // and get() throws on a value that is not a string.
    if (body.contains(field) && body[field].is_string() && body[field].get<std::string>().size() > limit) {
      throw HttpError(413, "Field '" + std::string(field) + "' is too long");
    }
  }
}

Reply handleFaqs(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read(
      [&](Connection& connection) { return knowledge::listFaqs(connection, request.identity()); }));
}

Reply handleCreateFaq(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  knowledge::FaqInput input;
  input.question = boundedText(body, "question", maxQuestionBytes, true);
  input.answer = boundedText(body, "answer_template", maxAnswerBytes, true);
  auto category = boundedText(body, "category", maxCategoryBytes, false);
  // A blank category stays unset instead of becoming an empty text.
  if (!category.empty()) input.category = std::move(category);
  if (hasField(body, "keywords") && !body["keywords"].is_null()) {
    if (!body["keywords"].is_array()) throw invalidField("Field 'keywords' must be a list of texts");
    for (const auto& keyword : body["keywords"]) {
      if (!keyword.is_string()) throw invalidField("Field 'keywords' must be a list of texts");
      // Keywords after the fiftieth are dropped without an error, though their type is still
      // checked; long ones are shortened, not refused.
      if (input.keywords.size() < 50) input.keywords.push_back(assistant::shorten(keyword.get<std::string>(), 200));
    }
  }
  input.enabled = optionalBool(body, "enabled").value_or(true);
  return Reply::json(context.database.transaction([&](Connection& connection) {
                       return knowledge::createFaq(connection, request.identity(), input, context.clock());
                     }),
                     201);
}

Reply handleUpdateFaq(ServiceContext& context, Request& request) {
  // Runs outside the transaction, so an oversized field is refused before the database is touched.
  checkFaqChanges(request.body());
  auto faq = context.database.transaction([&](Connection& connection) {
    return knowledge::updateFaq(connection, request.identity(), request.parameter("id"), request.body(),
                                context.clock());
  });
  if (!faq) throw notFound(faqNotFound);
  return Reply::json(std::move(*faq));
}

Reply handleDeleteFaq(ServiceContext& context, Request& request) {
  const bool removed = context.database.transaction(
      [&](Connection& connection) { return knowledge::removeFaq(connection, request.identity(), request.parameter("id")); });
  if (!removed) throw notFound(faqNotFound);
  return Reply::json({{"success", true}});
}

// Reads the input of both mailbox routes. They differ in how many mails are taken when the client
// names no number: 100 for templates, 200 for the import.
knowledge::MailboxScan mailboxScan(const Request& request, std::int64_t defaultCount) {
  const auto& body = request.body();
  knowledge::MailboxScan scan;
  scan.provider = trimmed(optionalString(body, "provider").value_or("gmail"));
  // A missing provider means "gmail", but one sent as blanks is refused.
  if (scan.provider.empty() || scan.provider.size() > 40) throw invalidField("Field 'provider' is not a mailbox");
  scan.numEmails = defaultCount;
  if (hasField(body, "num_emails") && !body["num_emails"].is_null()) {
    if (!body["num_emails"].is_number_integer()) throw invalidField("Field 'num_emails' must be a whole number");
    // Out-of-range numbers are adjusted, not refused: 5000 becomes 2000 and -5 becomes 1.
    scan.numEmails = std::clamp<std::int64_t>(body["num_emails"].get<std::int64_t>(), 1, 2000);
  }
  auto category = trimmed(optionalString(body, "category").value_or(""));
  if (category.size() > maxCategoryBytes) throw HttpError(413, "Field 'category' is too long");
  if (!category.empty()) scan.category = std::move(category);
  scan.language = request.language();
  return scan;
}

Reply handleFaqsFromMailbox(ServiceContext& context, Request& request) {
  // Gets the database itself and not a connection, so the scan opens its own reads and writes; no
  // transaction is held around it here.
  return Reply::json(knowledge::generateFaqsFromMailbox(context.database, request.identity(),
                                                        mailboxScan(request, 100), context.clock()));
}

Reply handleKnowledgeFromMailbox(ServiceContext& context, Request& request) {
  return Reply::json(knowledge::importMailboxToKnowledge(context.database, request.identity(),
                                                         mailboxScan(request, 200), context.clock()));
}

Reply handleResolvedFaqs(ServiceContext& context, Request& request) {
  knowledge::ResolvedFilter filter;
  filter.days = request.queryInteger("days", 30, 1, 3650);
  filter.limit = request.queryInteger("limit", 100, 1, 500);
  // Missing, empty and "all" each leave the filter unset, which resolvedFaqEmails() takes as both
  // states.
  if (auto status = request.query("status"); status && !status->empty() && *status != "all") {
    if (*status != "sent" && *status != "draft") throw invalidField("Query 'status' must be sent or draft");
    filter.status = std::move(*status);
  }
  return Reply::json(context.database.read([&](Connection& connection) {
    return knowledge::resolvedFaqEmails(connection, request.identity(), filter, context.clock());
  }));
}

// The knowledge page's counters in one call.
Reply handleStats(ServiceContext& context, Request& request) {
  // The counters are added up from the same lists that the list routes return, so they agree with
  // what the user sees there. The two lists come from separate reads, so a change in between may
  // show in only one of them.
  const auto faqs = context.database.read(
      [&](Connection& connection) { return knowledge::listFaqs(connection, request.identity()); });
  const auto documents = context.database.read(
      [&](Connection& connection) { return knowledge::listDocuments(connection, request.identity()); });
  std::int64_t searches = 0, chunks = 0, documentUses = 0;
  // The search count is the sum of the templates' own usage counts, not a log of searches.
  for (const auto& faq : faqs) searches += faq["usage_count"].get<std::int64_t>();
  for (const auto& document : documents) {
    chunks += document["chunk_count"].get<std::int64_t>();
    documentUses += document["usage_count"].get<std::int64_t>();
  }
  return Reply::json({{"faq_count", faqs.size()},
                      {"document_count", documents.size()},
                      {"search_count", searches},
                      {"chunk_count", chunks},
                      {"document_usage_count", documentUses}});
}

}  // namespace

void registerKnowledgeRoutes(Router& router, ServiceContext& context) {
  // The handlers keep a reference to the context, so it must outlive the router.
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  router.post("/faq-templates/match", bind(handleMatchFaqs));
  router.post("/knowledge/match", bind(handleMatchKnowledge));
  router.post("/website/match", bind(handleMatchWebsite));

  // Created once, at registration, which also sweeps leftover files. The two lambdas hold the
  // shared pointer, so the jobs live as long as the routes and both see the same statuses.
  auto uploads = std::make_shared<knowledge::KnowledgeUploadJobs>(context);
  // The upload has its own body handling and size limit from the settings, because the job later
  // reads the files by path.
  router.post("/knowledge/upload-async", [uploads](Request& request) { return handleUpload(*uploads, request); },
              {.body = BodyKind::uploadToDisk, .maxBodyBytes = context.settings.maxUploadBytes});
  router.get("/knowledge/upload-status/{job_id}",
             [uploads](Request& request) { return handleUploadStatus(*uploads, request); });
  router.get("/knowledge/documents", bind(handleDocuments));
  router.get("/knowledge/documents/{id}", bind(handleDocument));
  router.put("/knowledge/documents/{id}/enabled", bind(handleDocumentEnabled));
  router.put("/knowledge/documents/{id}/sharing", bind(handleDocumentSharing));
  router.httpDelete("/knowledge/documents/{id}", bind(handleDeleteDocument));
  router.post("/knowledge/search", bind(handleSearch));
  router.post("/knowledge/from-mailbox", bind(handleKnowledgeFromMailbox));
  router.get("/knowledge/stats", bind(handleStats));

  router.get("/faq-templates", bind(handleFaqs));
  router.post("/faq-templates", bind(handleCreateFaq));
  router.patch("/faq-templates/{id}", bind(handleUpdateFaq));
  router.httpDelete("/faq-templates/{id}", bind(handleDeleteFaq));
  router.post("/faq-templates/from-mailbox", bind(handleFaqsFromMailbox));
  router.get("/faq-resolved-emails", bind(handleResolvedFaqs));
}

}  // namespace norva
