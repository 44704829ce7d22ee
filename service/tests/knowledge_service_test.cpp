// The knowledge base over real HTTP: document uploads with their background job, FAQ templates,
// the mailbox import, resolved FAQ mails, the match calls and drafts written from them. Each test
// works in fresh tenants.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "db/Database.h"
#include "knowledge/KnowledgeMatch.h"
#include "knowledge/UploadJobs.h"
#include "mail_fixture.h"
#include "organization/OrganizationStore.h"

namespace norva::testing {
namespace {

// Runs the knowledge base through the routes of a live test service, and looks into the database
// or the document directory where a response cannot show the effect. Uploads, templates and
// imported mail go in, the match and search calls find them again, and drafts are then written
// from what was found. An upload answers 202 before its job is done, so a test that needs the
// result must wait for the job first. Tests about access give data to user_ and repeat the calls
// as a second account.
const std::filesystem::path kFixtures = std::filesystem::path(NORVA_SERVICE_TEST_DATA) / "knowledge";

// Read in binary so the upload carries the exact bytes, whose number is later compared with
// file_size_bytes. A file that cannot be opened gives an empty string, which the service would
// then see as an empty upload.
std::string fixture(const std::string& name) {
  std::ifstream in(kFixtures / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Identity identityOf(const Session& session) { return {session.tenantId, session.userId, ""}; }

struct UploadFile {
  std::string name;
  std::string bytes;
};

class KnowledgeService : public MailTest {
 protected:
  // Returns the raw answer without waiting, so tests can look at refusals too. Every file travels
  // under the field name "files", the one the route accepts, and with the same general content
  // type, so the service has to tell the format by other means, such as the name.
  httplib::Result upload(const std::vector<UploadFile>& files, const Session& who, const std::string& language = "da",
                         const std::string& mode = "smart") {
    httplib::MultipartFormDataItems items;
    for (const auto& file : files) items.push_back({"files", file.bytes, file.name, "application/octet-stream"});
    auto headers = who.headers();
    headers.emplace("X-Language", language);
    return service_.client().Post("/api/knowledge/upload-async?mode=" + mode, headers, items);
  }

  // Uploads and waits for the job to end; its last status.
  nlohmann::json uploadAndWait(const std::vector<UploadFile>& files, const Session& who,
                               const std::string& language = "da", const std::string& mode = "smart") {
    const auto started = upload(files, who, language, mode);
    // Reports the failure and then leaves with an empty object, because an error body holds no job
    // id to poll for. The null check comes first, since a request without an answer has no status.
    EXPECT_TRUE(started && started->status == 202) << (started ? started->body : "no answer");
    if (!started || started->status != 202) return {};
    const auto id = json(started)["job_id"].get<std::string>();
    // Allows 400 rounds of 25 ms, so about ten seconds of waiting plus the requests. A failed job
    // ends the wait as well, and the caller must check which of the two it got.
    for (int attempt = 0; attempt < 400; ++attempt) {
      auto status = get("/knowledge/upload-status/" + id, who);
      if (status["status"] == "completed" || status["status"] == "failed") return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "upload job did not end";
    return {};
  }

  // Checks the status itself, so tests of refused input only pass the expected code and ignore the
  // return value. The body is parsed even when the status is wrong, and an empty body or no answer
  // gives null.
  nlohmann::json post(const std::string& path, const nlohmann::json& body, const Session& who, int expected = 200) {
    const auto result = service_.post("/api" + path, body, who.headers());
    EXPECT_TRUE(result && result->status == expected)
        << path << ": " << (result ? std::to_string(result->status) + " " + result->body : "no answer");
    return result && !result->body.empty() ? json(result) : nlohmann::json();
  }

  // Turns the message id a test chose into the id the service gave the mail, which the email
  // routes need. The user is part of the query, so the same message id in another account is not
  // picked up.
  std::string idOf(const Session& session, const std::string& providerId) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE user_id = ? AND provider_message_id = ?");
      // An EXPECT and not an ASSERT, because ASSERT needs a function that returns void.
      EXPECT_TRUE(row.bind(session.userId).bind(providerId).step()) << providerId;
      return row.text(0);
    });
  }

  // Gives 0 when there was no answer, which equals no HTTP status a test expects. The new value
  // travels in the query string; the body stays empty.
  int put(const std::string& path, const Session& who) {
    const auto result = service_.client().Put("/api" + path, who.headers(), "", "application/json");
    return result ? result->status : 0;
  }

  // The statement must have one placeholder, for the user id. Reading the tables directly also
  // finds rows that the routes would not list.
  std::int64_t count(const std::string& sql, const Session& who) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query(sql);
      row.bind(who.userId).step();
      return row.integer(0);
    });
  }

  std::size_t keptFiles() {
    const auto directory = knowledge::documentDirectoryFor(service_.app().settings().databasePath);
    // The directory need not exist before something has been stored, and iterating over a missing
    // one would throw.
    if (!std::filesystem::exists(directory)) return 0;
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator()));
  }
};

TEST_F(KnowledgeService, UploadedPdfAndWordFilesBecomeSearchableDocumentsAndFaqs) {
  const auto status =
      uploadAndWait({{"Leveringsbetingelser.pdf", fixture("delivery-terms.pdf")}, {"FAQ.docx", fixture("faq.docx")}}, user_);
  EXPECT_EQ(status["status"], "completed") << status.dump();
  EXPECT_EQ(status["progress_percent"], 100);
  EXPECT_EQ(status["result"]["document_count"], 2);
  // The Word file holds three questions with answers: offered as templates by the smart choice.
  EXPECT_EQ(status["result"]["faq_count"], 3);
  // A lower bound only, so the way passages are packed may change without breaking this test.
  EXPECT_GE(status["result"]["total_chunks"], 5);
  EXPECT_TRUE(status["result"]["errors"].empty());

  const auto documents = get("/knowledge/documents", user_);
  ASSERT_EQ(documents.size(), 2u);
  for (const auto& document : documents) {
    EXPECT_EQ(document["processing_status"], "completed");
    EXPECT_TRUE(document["enabled"]);
    EXPECT_GT(document["chunk_count"], 0);
    EXPECT_FALSE(document["is_organization_shared"]);
  }
  // Picks the PDF by its type, so the test does not depend on the order of the list. This works
  // because exactly two documents were asserted above.
  const auto pdf = documents[0]["file_type"] == "pdf" ? documents[0] : documents[1];
  EXPECT_EQ(pdf["filename"], "Leveringsbetingelser.pdf");
  EXPECT_EQ(pdf["file_size_bytes"], static_cast<std::int64_t>(fixture("delivery-terms.pdf").size()));
  const auto detail = get("/knowledge/documents/" + pdf["id"].get<std::string>() + "?snippet=true", user_);
  EXPECT_NE(detail["snippet"].get<std::string>().find("GLS"), std::string::npos);
  EXPECT_FALSE(detail["document_summary"].get<std::string>().empty());
  // The snippet is sent only on request; without the parameter the field is absent and not just
  // empty.
  EXPECT_FALSE(get("/knowledge/documents/" + pdf["id"].get<std::string>(), user_).contains("snippet"));

  // Kept under generated names only.
  EXPECT_EQ(keptFiles(), 2u);
  for (const auto& entry : std::filesystem::directory_iterator(
           knowledge::documentDirectoryFor(service_.app().settings().databasePath))) {
    EXPECT_EQ(entry.path().filename().string().find("Leverings"), std::string::npos);
  }

  // The spaces around the query must not matter. The sourceId below ties the hit to the uploaded
  // document, so a hit with the right title from somewhere else would not pass.
  const auto found = post("/knowledge/search", {{"query", "  Hvad koster levering?  "}, {"scope", "all"}}, user_);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0]["title"], "Leveringsbetingelser");
  EXPECT_EQ(found[0]["type"], "pdf");
  EXPECT_EQ(found[0]["sourceId"], pdf["id"]);
  EXPECT_TRUE(found[0]["metadata"].contains("chunk_index"));
  const auto faq = post("/knowledge/search", {{"query", "hosting pris"}, {"scope", "all"}}, user_);
  ASSERT_FALSE(faq.empty());
  // Asks only that a template is among the hits, not where it ranks, since this scope returns
  // passages and templates in one list.
  EXPECT_TRUE(std::any_of(faq.begin(), faq.end(), [](const nlohmann::json& r) { return r["type"] == "faq"; }));
  // A blank query is not an error: it answers 200 with an empty list.
  EXPECT_TRUE(post("/knowledge/search", {{"query", "   "}}, user_).empty());
}

TEST_F(KnowledgeService, UnreadableFilesFailWithTheirReasonAndLeaveNothingBehind) {
  struct Case {
    const char* file;
    const char* language;
    const char* message;
  };
  const std::vector<Case> cases{
      {"encrypted.pdf", "en", "The file is encrypted or password-protected. Remove the protection and upload it again."},
      {"scanned.pdf", "en", "The file contains no readable text (perhaps a scanned page). Upload a version with text."},
      {"corrupt.docx", "da", "Filen er beskadiget og kan ikke læses."},
      {"empty.txt", "de", "Die Datei ist leer."},
  };
  // Each file is uploaded alone, so its failure is the failure of the whole job and the reason
  // stands in the job's own error field, in the language sent with the upload.
  for (const auto& test : cases) {
    const auto status = uploadAndWait({{test.file, fixture(test.file)}}, user_, test.language);
    EXPECT_EQ(status["status"], "failed") << test.file;
    EXPECT_EQ(status["error"], test.message) << test.file;
    EXPECT_EQ(status["result"]["document_count"], 0) << test.file;
  }
  // Counted after all four failures, so a row or file left by any one of them shows up here.
  EXPECT_EQ(count("SELECT COUNT(*) FROM knowledge_documents WHERE user_id = ?", user_), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM knowledge_chunks WHERE user_id = ?", user_), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM faq_templates WHERE user_id = ?", user_), 0);
  EXPECT_EQ(keptFiles(), 0u);

  // A good file beside a bad one is stored; the bad one is named in the result.
  const auto mixed = uploadAndWait({{"guide.md", fixture("guide.md")}, {"broken.docx", fixture("corrupt.docx")}}, user_, "en");
  EXPECT_EQ(mixed["status"], "completed");
  EXPECT_EQ(mixed["result"]["document_count"], 1);
  ASSERT_EQ(mixed["result"]["errors"].size(), 1u);
  // The damaged fixture was uploaded as broken.docx, which shows that the message uses the
  // uploader's name for the file. With several files the name is needed to tell which one failed.
  EXPECT_EQ(mixed["result"]["errors"][0], "broken.docx: The file is damaged and cannot be read.");
  EXPECT_EQ(get("/knowledge/documents", user_).size(), 1u);
}

TEST_F(KnowledgeService, UploadRequestsAreCheckedBeforeAnyJobStarts) {
  // The file itself is fine; the unknown mode alone causes the refusal.
  EXPECT_EQ(upload({{"a.md", "# A\n\ntext"}}, user_, "da", "everything")->status, 422);
  const httplib::MultipartFormDataItems wrongField{{"attachment", "x", "a.md", "text/markdown"}};
  // A file under another field name counts as no upload at all, so the request is refused.
  EXPECT_EQ(service_.client().Post("/api/knowledge/upload-async?mode=smart", user_.headers(), wrongField)->status, 422);
  EXPECT_EQ(get("/knowledge/documents", user_).size(), 0u);
  EXPECT_EQ(service_.get("/api/knowledge/upload-status/unknown", user_.headers())->status, 404);
  // The FAQ choice needs questions in the file.
  const auto faqOnly = uploadAndWait({{"guide.md", fixture("guide.md")}}, user_, "en", "faq");
  // The request is accepted with 202 and only the job fails, since the file must be read before it
  // is known to hold no questions. The smart choice stores this same file without complaint.
  EXPECT_EQ(faqOnly["status"], "failed");
  EXPECT_EQ(faqOnly["error"], "No questions and answers were found in the file.");
  // The knowledge choice never makes templates.
  const auto knowledgeOnly = uploadAndWait({{"faq.docx", fixture("faq.docx")}}, user_, "en", "knowledge");
  // The smart choice makes three templates from this same file, so the zero comes from the mode
  // and not from the content.
  EXPECT_EQ(knowledgeOnly["result"]["faq_count"], 0);
  EXPECT_EQ(knowledgeOnly["result"]["document_count"], 1);
}

TEST(KnowledgeUploadCap, AnUploadOverTheCapIsRefusedWith413AndStoresNothing) {
  // Builds its own service, because the cap has to be in the settings before the service starts.
  // The small cap lets 8192 bytes stand in for a very large upload.
  TestService service([](ServiceSettings& settings) { settings.maxUploadBytes = 4096; });
  const auto user = service.signUp();
  const httplib::MultipartFormDataItems big{{"files", std::string(8192, 'a'), "big.txt", "text/plain"}};
  const auto result = service.client().Post("/api/knowledge/upload-async?mode=smart", user.headers(), big);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 413);
  const httplib::MultipartFormDataItems small{{"files", "# Small\n\nfits", "small.md", "text/markdown"}};
  // The service must still take uploads after refusing one.
  EXPECT_EQ(service.client().Post("/api/knowledge/upload-async?mode=smart", user.headers(), small)->status, 202);
  const auto documents = testing::json(service.get("/api/knowledge/documents", user.headers()));
  // Nobody waited for the small upload's job, so there may be no document yet or one. Either way
  // the refused file must not be in the list.
  EXPECT_LE(documents.size(), 1u);
  for (const auto& document : documents) EXPECT_EQ(document["filename"], "small.md");
}

TEST_F(KnowledgeService, DisabledDocumentsNeverMatchAndDeletingRemovesChunksAndFile) {
  uploadAndWait({{"Leveringsbetingelser.pdf", fixture("delivery-terms.pdf")}}, user_);
  const auto id = get("/knowledge/documents", user_)[0]["id"].get<std::string>();
  const nlohmann::json mail{{"subject", "Levering"}, {"body", "Hvad koster levering til Aarhus?"}, {"limit", 5}};
  // Shows that the mail matches while the document is enabled. Without this the empty results
  // further down would prove nothing.
  ASSERT_EQ(post("/knowledge/match", mail, user_).size(), 1u);

  EXPECT_EQ(put("/knowledge/documents/" + id + "/enabled?enabled=false", user_), 200);
  EXPECT_FALSE(get("/knowledge/documents/" + id, user_)["enabled"]);
  // Match and search are both checked, as each must leave disabled documents out. Enabling it
  // again brings the match back, so the switch does not destroy the passages.
  EXPECT_TRUE(post("/knowledge/match", mail, user_).empty());
  EXPECT_TRUE(post("/knowledge/search", {{"query", "levering"}}, user_).empty());
  EXPECT_EQ(put("/knowledge/documents/" + id + "/enabled?enabled=maybe", user_), 422);
  EXPECT_EQ(put("/knowledge/documents/" + id + "/enabled?enabled=true", user_), 200);
  EXPECT_EQ(post("/knowledge/match", mail, user_).size(), 1u);

  EXPECT_EQ(put("/knowledge/documents/" + id + "/sharing?shared_with_organization=true", user_), 200);
  EXPECT_TRUE(get("/knowledge/documents/" + id, user_)["shared_with_organization"]);

  EXPECT_EQ(status("DELETE", "/knowledge/documents/" + id, user_), 200);
  // The second delete finds nothing and says so with 404; deleting is not silently repeatable.
  EXPECT_EQ(status("DELETE", "/knowledge/documents/" + id, user_), 404);
  EXPECT_TRUE(post("/knowledge/match", mail, user_).empty());
  // Looks at the table and the directory as well, since an empty match result would also come from
  // passages that are merely hidden.
  EXPECT_EQ(count("SELECT COUNT(*) FROM knowledge_chunks WHERE user_id = ?", user_), 0);
  EXPECT_EQ(keptFiles(), 0u);
}

TEST_F(KnowledgeService, AtStartKeptFilesThatNoDocumentNamesAreRemoved) {
  uploadAndWait({{"guide.md", fixture("guide.md")}}, user_);
  // The inner block below ends the stream's life, which closes the file before it is counted.
  const auto directory = knowledge::documentDirectoryFor(service_.app().settings().databasePath);
  { std::ofstream(directory / "left-over.md") << "# Left\n\nover"; }
  ASSERT_EQ(keptFiles(), 2u);
  // What a new start of the service does.
  knowledge::KnowledgeUploadJobs restarted(service_.app().context());
  EXPECT_EQ(keptFiles(), 1u);
  EXPECT_FALSE(std::filesystem::exists(directory / "left-over.md"));
}

TEST_F(KnowledgeService, EveryStoreIsTheOwnersAlone) {
  uploadAndWait({{"FAQ.docx", fixture("faq.docx")}}, user_);
  const auto document = get("/knowledge/documents", user_)[0]["id"].get<std::string>();
  const auto faq = get("/faq-templates", user_)[0]["id"].get<std::string>();
  // Not waited for: only the job id is needed, to show that another account cannot read its
  // status.
  const auto job = json(upload({{"guide.md", fixture("guide.md")}}, user_))["job_id"].get<std::string>();
  // Website passages are written straight into the store, so that the website match has something
  // of the owner's to hide.
  service_.app().database().transaction([&](Connection& connection) {
    knowledge::addWebsitePassage(connection, identityOf(user_), "https://example.dk/hosting", "Hosting",
                                 "Hosting koster 149 kr. om måneden.", "Priser", std::chrono::system_clock::now());
  });
  importMessages(user_, {{"q1", "Hosting", "Hvad koster hosting?"}});

  const auto other = service_.signUp();
  const nlohmann::json mail{{"subject", "Hosting"}, {"body", "Hvad koster hosting om måneden?"}};
  EXPECT_TRUE(get("/knowledge/documents", other).empty());
  EXPECT_TRUE(get("/faq-templates", other).empty());
  for (const auto* path : {"/faq-templates/match", "/knowledge/match", "/website/match"}) {
    // The owner must get a match from the very same mail. Only then does the empty list for the
    // other account show separation and not a query that finds nothing.
    EXPECT_FALSE(post(path, mail, user_).empty()) << path;
    EXPECT_TRUE(post(path, mail, other).empty()) << path;
  }
  EXPECT_TRUE(post("/knowledge/search", {{"query", "hosting"}}, other).empty());
  EXPECT_EQ(get("/faq-resolved-emails", other)["total"], 0);
  EXPECT_EQ(get("/knowledge/stats", other)["document_count"], 0);

  // Another user's entry answers 404, as an unknown id would, so the answer does not reveal that
  // it exists.
  EXPECT_EQ(status("GET", "/knowledge/documents/" + document, other), 404);
  EXPECT_EQ(status("GET", "/knowledge/upload-status/" + job, other), 404);
  EXPECT_EQ(put("/knowledge/documents/" + document + "/enabled?enabled=false", other), 404);
  EXPECT_EQ(put("/knowledge/documents/" + document + "/sharing?shared_with_organization=true", other), 404);
  EXPECT_EQ(status("DELETE", "/knowledge/documents/" + document, other), 404);
  EXPECT_EQ(service_.patch("/api/faq-templates/" + faq, {{"answer_template", "Stjålet"}}, other.headers())->status, 404);
  EXPECT_EQ(status("DELETE", "/faq-templates/" + faq, other), 404);
  // Mailbox imports read only the caller's own mail.
  EXPECT_FALSE(post("/knowledge/from-mailbox", {{"provider", "outlook"}}, other)["success"]);

  // Looks at the owner's side after all the foreign attempts: the document is still enabled and
  // none of the three templates is gone.
  EXPECT_TRUE(get("/knowledge/documents/" + document, user_)["enabled"]);
  EXPECT_EQ(get("/faq-templates", user_).size(), 3u);
}

TEST_F(KnowledgeService, ColleaguesSeeWhatIsSharedWithTheOrganisationButCannotChangeIt) {
  const auto colleague = service_.signUp("Karin Berg");
  // The organisation and the colleague's membership are written in one transaction, and the id is
  // handed out because sharing a template needs it.
  const auto organization = service_.app().database().transaction([&](Connection& connection) {
    auto id = OrganizationStore::create(connection, identityOf(user_), "Holm & Berg", nlohmann::json::object(),
                                        std::chrono::system_clock::now());
    OrganizationStore::addMember(connection, id, identityOf(colleague), "member", std::chrono::system_clock::now());
    return id;
  });
  const auto faq = post("/faq-templates", {{"question", "Hvad koster hosting?"}, {"answer_template", "149 kr."}}, user_, 201);
  const auto id = faq["id"].get<std::string>();
  // Being in the same organisation shares nothing by itself; the owner has to share each item.
  EXPECT_TRUE(get("/faq-templates", colleague).empty());
  // A template can only be given to an organisation the service accepts for this user; an unknown
  // id is refused and not stored.
  EXPECT_EQ(service_.patch("/api/faq-templates/" + id, {{"organization_id", "some-other-org"}}, user_.headers())->status, 422);
  // Templates are shared by setting organization_id, and by null unshared again further down.
  // Documents have a sharing route of their own.
  const auto shared = json(service_.patch("/api/faq-templates/" + id, {{"organization_id", organization}}, user_.headers()));
  EXPECT_EQ(shared["organization_id"], organization);

  const auto seen = get("/faq-templates", colleague);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0]["is_organization_shared"]);
  EXPECT_EQ(seen[0]["shared_by_name"], "Test User");
  // Sharing reaches matching as well as listing, so a colleague's mail can find the template.
  EXPECT_EQ(post("/faq-templates/match", {{"subject", "Hosting"}, {"body", "Hvad koster hosting?"}}, colleague).size(), 1u);
  // The colleague can read the template, yet changing it answers 404, the same as for a template
  // that does not exist. The document's enabled switch behaves alike further down.
  EXPECT_EQ(service_.patch("/api/faq-templates/" + id, {{"answer_template", "0 kr."}}, colleague.headers())->status, 404);

  uploadAndWait({{"guide.md", fixture("guide.md")}}, user_);
  const auto document = get("/knowledge/documents", user_)[0]["id"].get<std::string>();
  EXPECT_TRUE(get("/knowledge/documents", colleague).empty());
  EXPECT_EQ(put("/knowledge/documents/" + document + "/sharing?shared_with_organization=true", user_), 200);
  const auto documents = get("/knowledge/documents", colleague);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_TRUE(documents[0]["is_organization_shared"]);
  EXPECT_EQ(put("/knowledge/documents/" + document + "/enabled?enabled=false", colleague), 404);

  // Unshared again, it is gone for the colleague.
  json(service_.patch("/api/faq-templates/" + id, {{"organization_id", nullptr}}, user_.headers()));
  EXPECT_TRUE(get("/faq-templates", colleague).empty());
}

TEST_F(KnowledgeService, FaqTemplatesAreCreatedEditedSwitchedAndDeleted) {
  auto created = post("/faq-templates",
                      {{"question", " Hvornår har I åbent? "},
                       {"answer_template", "Hverdage 8-16."},
                       {"category", ""},
                       {"keywords", {"åbent", "", "tider"}}},
                      user_, 201);
  const auto id = created["id"].get<std::string>();
  // Input is tidied only in part: the question is trimmed and an empty category becomes null, but
  // the empty keyword is kept as it was sent.
  EXPECT_EQ(created["question"], "Hvornår har I åbent?");
  EXPECT_TRUE(created["category"].is_null());
  EXPECT_EQ(created["keywords"], nlohmann::json({"åbent", "", "tider"}));
  EXPECT_TRUE(created["enabled"]);
  EXPECT_EQ(created["usage_count"], 0);

  // Empty text and a wrong type give 422, while a question of 3000 characters is too large and
  // gives 413.
  post("/faq-templates", {{"question", ""}, {"answer_template", "x"}}, user_, 422);
  post("/faq-templates", {{"question", "x"}, {"keywords", "a,b"}, {"answer_template", "y"}}, user_, 422);
  post("/faq-templates", {{"question", std::string(3000, 'q')}, {"answer_template", "y"}}, user_, 413);

  // Keywords join the index: a mail using only a keyword finds the template.
  const nlohmann::json byKeyword{{"subject", "Tider"}, {"body", "Hvilke tider?"}};
  // The word tider stands in neither question nor answer, so only the keyword can produce this
  // match.
  EXPECT_EQ(post("/faq-templates/match", byKeyword, user_).size(), 1u);
  const auto edited = json(service_.patch("/api/faq-templates/" + id,
                                          {{"answer_template", "Hverdage 9-17."}, {"category", "Åbningstider"},
                                           {"keywords", nlohmann::json::array()}},
                                          user_.headers()));
  EXPECT_EQ(edited["answer_template"], "Hverdage 9-17.");
  EXPECT_EQ(edited["category"], "Åbningstider");
  // Not part of the patch, so it must keep its value: fields left out of the body are not cleared.
  EXPECT_EQ(edited["question"], "Hvornår har I åbent?");
  // Clearing the keywords must also take them out of the index. An index left as it was would
  // still find the template here.
  EXPECT_TRUE(post("/faq-templates/match", byKeyword, user_).empty());
  const nlohmann::json asked{{"subject", "Åbent"}, {"body", "Hvornår har I åbent i dag?"}};
  ASSERT_EQ(post("/faq-templates/match", asked, user_).size(), 1u);
  EXPECT_EQ(post("/faq-templates/match", asked, user_)[0]["answer_template"], "Hverdage 9-17.");

  // Both names work the same switch. The template is switched on again at the end of each round,
  // so the second name starts from a template that matches.
  for (const char* field : {"enabled", "is_active"}) {
    json(service_.patch("/api/faq-templates/" + id, {{field, false}}, user_.headers()));
    EXPECT_TRUE(post("/faq-templates/match", asked, user_).empty()) << field;
    json(service_.patch("/api/faq-templates/" + id, {{field, true}}, user_.headers()));
  }
  // A text is not taken as a truth value, and a question of blanks only is refused, since trimming
  // would leave nothing.
  EXPECT_EQ(service_.patch("/api/faq-templates/" + id, {{"enabled", "no"}}, user_.headers())->status, 422);
  EXPECT_EQ(service_.patch("/api/faq-templates/" + id, {{"question", "  "}}, user_.headers())->status, 422);

  EXPECT_EQ(status("DELETE", "/faq-templates/" + id, user_), 200);
  EXPECT_TRUE(get("/faq-templates", user_).empty());
  EXPECT_TRUE(post("/faq-templates/match", asked, user_).empty());
}

// A small knowledge base in Danish and English; each question must find its own passage first.
TEST_F(KnowledgeService, MatchesPutTheRightPassageFirstForQuestionsInDanishAndEnglish) {
  const auto now = std::chrono::system_clock::now();
  const auto identity = identityOf(user_);
  // Written through the store functions in one transaction, which fills all three kinds of
  // knowledge without upload jobs to wait for.
  service_.app().database().transaction([&](Connection& connection) {
    const std::vector<std::pair<std::string, std::string>> faqs{
        {"Hvad koster levering?", "Levering koster 49 kr. og er gratis over 500 kr."},
        {"Kan jeg returnere varer?", "Ja, inden for 30 dage i original emballage."},
        {"Hvornår har I åbent?", "Butikken har åbent hverdage 10-18 og lørdag 10-14."},
        {"Hvordan nulstiller jeg min adgangskode?", "Brug Glemt adgangskode på login-siden."},
        {"How long does delivery take?", "We ship within two working days with GLS."},
        {"Can I pay by invoice?", "Business customers can pay by invoice with 14 days' credit."},
        {"Do you ship to Norway?", "Yes, shipping to Norway costs 149 kr. and takes 3-5 days."},
    };
    for (const auto& [question, answer] : faqs) knowledge::addFaqTemplate(connection, identity, question, answer, now);
    const std::vector<std::pair<std::string, std::string>> passages{
        {"Levering", "Vi sender med GLS inden for to hverdage. Levering koster 49 kr."},
        {"Returret", "Du kan returnere varer inden for 30 dage. Pengene kommer retur inden for fem dage."},
        {"Åbningstider", "Butikken har åbent mandag til fredag 10-18 og lørdag 10-14."},
        {"Payment", "We accept Visa, Mastercard and MobilePay. Business customers may pay by invoice."},
        {"Shipping abroad", "We ship to Norway, Sweden and Germany. Shipping abroad takes three to five days."},
        {"Garanti", "Alle produkter har to års garanti mod fabrikationsfejl."},
    };
    for (const auto& [title, text] : passages) {
      knowledge::addKnowledgeChunk(connection, identity, "doc-" + title, title, text, now);
      // Each passage is stored twice with the same title and text, once as a document and once as
      // a web page, so that their scores can be compared below.
      knowledge::addWebsitePassage(connection, identity, "https://butik.dk/" + title, title, text, "Info", now);
    }
  });
  struct Case {
    const char* subject;
    const char* body;
    // Null means that this kind is not checked for the case. No FAQ covers the guarantee, for
    // instance, so no template is expected for it.
    const char* faq;
    const char* passage;
  };
  const std::vector<Case> cases{
      {"Levering", "Hej, hvad koster leveringen til Aarhus? Mvh Lene", "Hvad koster levering?", "Levering"},
      {"Retur af jakke", "Jeg vil gerne returnere en jakke, jeg købte i sidste uge.", "Kan jeg returnere varer?",
       "Returret"},
      {"Åbent lørdag?", "Har I åbent på lørdag?", "Hvornår har I åbent?", "Åbningstider"},
      {"Garanti", "Min kaffemaskine er gået i stykker efter et år. Er der garanti?", nullptr, "Garanti"},
      {"Delivery time", "Hi, how long will delivery take to Copenhagen?", "How long does delivery take?", nullptr},
      {"Invoice payment", "Can our company pay by invoice instead of card?", "Can I pay by invoice?", "Payment"},
      {"Shipping to Norway", "Do you ship to Oslo in Norway, and what does it cost?", "Do you ship to Norway?",
       "Shipping abroad"},
  };
  for (const auto& test : cases) {
    const nlohmann::json mail{{"subject", test.subject}, {"body", test.body}, {"limit", 5}};
    if (test.faq) {
      const auto faqs = post("/faq-templates/match", mail, user_);
      ASSERT_FALSE(faqs.empty()) << test.body;
      EXPECT_EQ(faqs[0]["question"], test.faq) << test.body;
      // The right entry must be first and also reach 0.3, the same mark that the unrelated mail at
      // the end has to stay below.
      EXPECT_GE(faqs[0]["match_score"].get<double>(), 0.3) << test.body;
    }
    if (test.passage) {
      const auto passages = post("/knowledge/match", mail, user_);
      ASSERT_FALSE(passages.empty()) << test.body;
      EXPECT_EQ(passages[0]["title"], test.passage) << test.body;
      EXPECT_GE(passages[0]["match_score"].get<double>(), 0.3) << test.body;
      // The same passage on the website scores the same: the numbers mean one thing everywhere.
      const auto pages = post("/website/match", mail, user_);
      ASSERT_FALSE(pages.empty());
      EXPECT_EQ(pages[0]["page_title"], test.passage);
      // Compared with a tiny margin, because the scores are floating point numbers.
      EXPECT_NEAR(pages[0]["match_score"].get<double>(), passages[0]["match_score"].get<double>(), 1e-9);
    }
    for (const auto* path : {"/faq-templates/match", "/knowledge/match", "/website/match"}) {
      // Starting from 1.0 also caps the first score, so the scores must lie between 0 and 1 and
      // never rise down the list. Equal neighbours are allowed.
      double previous = 1.0;
      for (const auto& match : post(path, mail, user_)) {
        const auto score = match["match_score"].get<double>();
        EXPECT_GE(score, 0.0);
        EXPECT_LE(score, previous) << path << " not best first for " << test.body;
        previous = score;
      }
    }
  }
  // A mail about something else altogether finds nothing the composer would offer.
  const nlohmann::json unrelated{{"subject", "Frokost"}, {"body", "Skal vi spise frokost sammen torsdag?"}};
  for (const auto* path : {"/faq-templates/match", "/knowledge/match", "/website/match"}) {
    // Weak matches may be returned, so the list need not be empty; each one just has to score
    // below 0.3.
    for (const auto& match : post(path, unrelated, user_)) EXPECT_LT(match["match_score"].get<double>(), 0.3) << path;
  }
}

// In a small store a word every answer uses says nothing to bm25; the question it is asked in still
// decides.
TEST_F(KnowledgeService, TheQuestionAMailAsksDecidesWhereEveryAnswerSharesItsWords) {
  const auto now = std::chrono::system_clock::now();
  service_.app().database().transaction([&](Connection& connection) {
    const auto identity = identityOf(user_);
    // The word levering stands in all three entries but only in the last one's question. bm25
    // weighs a word by how few entries hold it, so here it cannot separate them.
    knowledge::addFaqTemplate(connection, identity, "Hvad koster fragt?", "Levering koster 49 kr.", now);
    knowledge::addFaqTemplate(connection, identity, "Kan jeg hente selv?", "Ja, så slipper du for levering.", now);
    knowledge::addFaqTemplate(connection, identity, "Hvor hurtig er levering?", "Levering tager to dage.", now);
  });
  const auto matches = post("/faq-templates/match", {{"subject", "Levering"}, {"body", "Et spørgsmål om levering."}}, user_);
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_EQ(matches[0]["question"], "Hvor hurtig er levering?");
  // The lead must be clear, not a chance difference in rounding: with 0.5 in second place, the
  // first would need more than 0.7.
  EXPECT_GT(matches[0]["match_score"].get<double>(), matches[1]["match_score"].get<double>() + 0.2);
}

TEST_F(KnowledgeService, RepeatedCustomerQuestionsBecomeTemplatesFromTheUsersOwnReplies) {
  // Mail from this address counts as the user's own, which is what makes a message a possible
  // answer.
  const std::string owner = kMailOwner.email;
  // The number after the address is the message's age, so the reply with 29 is newer than the one
  // with 49. That decides which answer the template gets.
  const std::vector<MailMessage> samples{
      {"a1", "Levering", "Hej\n\nHvad koster levering til Jylland?\n\nMvh Lene", "Lene Holm", "lene@bageriet.dk", 50},
      {"a2", "Re: Levering", "Hej Lene,\n\nLevering koster 49 kr. og er gratis over 500 kr.\n\nMed venlig hilsen\nAnna",
       "Anna Jensen", owner, 49, "sent"},
      {"b1", "Levering?", "Hvad koster levering til Fyn?", "Bo Berg", "bo@cafe.dk", 30},
      {"b2", "Re: Levering?", "Hej Bo,\n\nLevering koster 49 kr., gratis over 500 kr.\n\nMvh Anna", "Anna Jensen",
       owner, 29, "sent"},
      // Asked once only: no template.
      {"c1", "Gavekort", "Sælger I gavekort?", "Eva Dahl", "eva@mail.dk", 20},
      {"c2", "Re: Gavekort", "Hej Eva,\n\nJa, fra 100 kr.\n\nMvh Anna", "Anna Jensen", owner, 19, "sent"},
      // Asked twice but never answered: no template.
      {"d1", "Parkering", "Kan man parkere ved butikken?", "Ole Lund", "ole@mail.dk", 10},
      {"d2", "Parkering ved butikken", "Kan man parkere ved jeres butik?", "Ida Lund", "ida@mail.dk", 9},
  };
  // Each reply answers the message before it, to its sender.
  std::vector<demo::DemoMessage> messages;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    auto message = demoMessage(samples[i], now_);
    if (samples[i].fromEmail == owner) {
      // Refers to the entry just before it, so a reply must stand right after its question and may
      // not come first, where i - 1 would wrap around. The reference links the two mails, and the
      // recipient is set to whoever asked.
      message.in_reply_to = "<" + samples[i - 1].id + "@test>";
      message.to = {{samples[i - 1].fromName, samples[i - 1].fromEmail}};
    }
    messages.push_back(std::move(message));
  }
  importFor(user_, messages);
  auto headers = user_.headers();
  // Set because the status message is compared word for word in English. The post helper takes no
  // language, so the client is called directly.
  headers.emplace("X-Language", "en");
  const auto result = testing::json(service_.client().Post(
      "/api/faq-templates/from-mailbox", headers,
      nlohmann::json{{"provider", "outlook"}, {"num_emails", 100}, {"category", "Levering"}}.dump(), "application/json"));
  EXPECT_TRUE(result["success"]) << result.dump();
  // Levering to Jylland, Levering to Fyn and Gavekort have answers and give three pairs; the two
  // parking mails have none. Only the delivery question was asked more than once, so the three
  // pairs become one template.
  EXPECT_EQ(result["qa_pairs_found"], 3);
  EXPECT_EQ(result["threads_found"], 3);
  EXPECT_EQ(result["created_count"], 1);
  EXPECT_EQ(result["phase"], "completed");
  EXPECT_EQ(result["status_message"], "1 FAQs created from 3 questions with your answers.");
  const auto faqs = get("/faq-templates", user_);
  ASSERT_EQ(faqs.size(), 1u);
  // Either of the two customers' wordings may be chosen, so only the part they share is checked,
  // up to the place name.
  EXPECT_NE(faqs[0]["question"].get<std::string>().find("Hvad koster levering til"), std::string::npos);
  // The newest reply, without greeting and closing.
  EXPECT_EQ(faqs[0]["answer_template"], "Levering koster 49 kr., gratis over 500 kr.");
  EXPECT_EQ(faqs[0]["category"], "Levering");

  // Running it again creates nothing twice.
  EXPECT_EQ(post("/faq-templates/from-mailbox", {{"provider", "outlook"}}, user_)["created_count"], 0);
  // A mailbox without mail says so.
  const auto empty = post("/faq-templates/from-mailbox", {{"provider", "gmail"}}, user_);
  // The call itself succeeds with 200; the result is told by success and an error text, which must
  // not be empty.
  EXPECT_FALSE(empty["success"]);
  EXPECT_FALSE(empty["error"].get<std::string>().empty());
  post("/faq-templates/from-mailbox", {{"provider", "outlook"}, {"num_emails", "many"}}, user_, 422);

  // The same mail as one searchable document, replaced by a new import.
  const auto imported = post("/knowledge/from-mailbox", {{"provider", "outlook"}, {"num_emails", 200}}, user_);
  EXPECT_TRUE(imported["success"]);
  // All eight mails go in, the unanswered ones too. Unlike the templates, the document does not
  // depend on questions having replies.
  EXPECT_EQ(imported["emails_included"], 8);
  EXPECT_GE(imported["chunk_count"], 4);
  post("/knowledge/from-mailbox", {{"provider", "outlook"}}, user_);
  const auto documents = get("/knowledge/documents", user_);
  // Two imports ran, yet one document is listed, so the second replaced the first and did not add
  // to it.
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0]["filename"], "Mailbox (outlook)");
  const auto found = post("/knowledge/search", {{"query", "gavekort"}}, user_);
  ASSERT_FALSE(found.empty());
  // The hit is titled by the mail's subject and not by the name of the mailbox document, which
  // lets a reader see which conversation it came from.
  EXPECT_EQ(found[0]["title"], "Gavekort");
}

TEST_F(KnowledgeService, DraftsFromAnFaqCarryItsAnswerAndAppearAsResolved) {
  importMessages(user_, {{"m1", "Hosting", "Hej\n\nHvad koster hosting om måneden?\n\nMvh Lene"},
                         {"m2", "Backup", "Hej\n\nHvor ofte tager I backup?\n\nMvh Lene", "Lene Holm", "lene@bageriet.dk", 2}});
  const auto faq = post("/faq-templates",
                        {{"question", "Hvad koster hosting?"}, {"answer_template", "Hosting koster 149 kr. om måneden."}},
                        user_, 201);
  uploadAndWait({{"guide.md", fixture("guide.md")}}, user_);
  const auto hosting = idOf(user_, "m1");
  const auto backup = idOf(user_, "m2");

  struct Case {
    std::string email;
    nlohmann::json request;
    // The field in the answer that says a stored text was used. Checking it together with the fact
    // below shows that the flag is true and that the text really reached the draft.
    const char* flag;
    const char* fact;
  };
  const std::vector<Case> cases{
      // Named by id only, and not named at all: the service finds the answer itself.
      {hosting, {{"action", "faq_response"}, {"context", {{"faq_template_id", faq["id"]}}}}, "faq_tool_used", "149 kr."},
      {hosting, {{"action", "faq_response"}}, "faq_tool_used", "149 kr."},
      {backup, {{"action", "knowledge_response"}}, "knowledge_tool_used", "every night at 02:00"},
  };
  for (const auto& test : cases) {
    const auto draft = post("/emails/" + test.email + "/generate-draft", test.request, user_);
    EXPECT_TRUE(draft[test.flag]) << test.request.dump();
    EXPECT_NE(draft["draft_text"].get<std::string>().find(test.fact), std::string::npos) << draft["draft_text"];
  }
  // Two of the three drafts used the template, one named by id and one found by the service, and
  // both count. The third used the document, whose count is therefore 1.
  EXPECT_EQ(get("/faq-templates", user_)[0]["usage_count"], 2);
  EXPECT_EQ(get("/knowledge/documents", user_)[0]["usage_count"], 1);
  EXPECT_EQ(get("/knowledge/stats", user_)["search_count"], 2);
  // Nothing good enough to answer from: the flag stays off.
  post("/faq-templates", {{"question", "Sælger I gavekort?"}, {"answer_template", "Ja."}}, user_, 201);
  // No web page was stored in this test, so there is nothing to draw on. The call still answers
  // 200.
  const auto unrelated = post("/emails/" + backup + "/generate-draft", {{"action", "website_response"}}, user_);
  EXPECT_FALSE(unrelated["website_tool_used"]);

  // The composer stores the FAQ draft with its flags; it is listed as resolved.
  const auto stored = post("/emails/" + hosting + "/create-draft",
                           {{"reply_text", "Hosting koster 149 kr."}, {"confidence_score", 0.874},
                            {"faq_tool_used", true}, {"faq_template_id", faq["id"]}},
                           user_, 201);
  // This draft carries no FAQ flag. It must stay out of the resolved list, which is why the total
  // below is 1 and not 2.
  post("/emails/" + backup + "/create-draft", {{"reply_text", "Vi tager backup hver nat."}}, user_, 201);
  const auto resolved = get("/faq-resolved-emails?days=30&limit=100", user_);
  EXPECT_EQ(resolved["total"], 1);
  ASSERT_EQ(resolved["emails"].size(), 1u);
  const auto& row = resolved["emails"][0];
  EXPECT_EQ(row["email_id"], hosting);
  EXPECT_EQ(row["draft_id"], stored["id"]);
  EXPECT_EQ(row["draft_status"], "draft");
  // Checked to nine decimals, so the score must be stored as sent and not rounded to whole
  // percents.
  EXPECT_NEAR(row["confidence_score"].get<double>(), 0.874, 1e-9);
  EXPECT_EQ(row["faq"]["question"], "Hvad koster hosting?");
  EXPECT_EQ(row["subject"], "Hosting");
  // Filters on the state of the draft, which has not been sent yet. An unknown state is refused
  // with 422 and not treated as an empty result.
  EXPECT_EQ(get("/faq-resolved-emails?status=sent", user_)["total"], 0);
  EXPECT_EQ(get("/faq-resolved-emails?status=draft", user_)["total"], 1);
  EXPECT_EQ(status("GET", "/faq-resolved-emails?status=lost", user_), 422);

  // A template id from another account is not named back.
  const auto other = service_.signUp();
  const auto foreign = post("/faq-templates", {{"question", "Hemmeligt?"}, {"answer_template", "Ja"}}, other, 201);
  // Storing the draft is accepted with 201 although the template belongs to someone else. The
  // protection lies in the list, where faq must be null so that the other account's question does
  // not show.
  post("/emails/" + backup + "/create-draft",
       {{"reply_text", "x"}, {"faq_tool_used", true}, {"faq_template_id", foreign["id"]}}, user_, 201);
  for (const auto& entry : get("/faq-resolved-emails", user_)["emails"]) {
    if (entry["email_id"] == backup) {
      EXPECT_TRUE(entry["faq"].is_null());
    }
  }
}

}  // namespace
}  // namespace norva::testing
