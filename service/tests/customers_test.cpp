// Customers, companies and the contact import over real HTTP, each test in a fresh tenant.
#include <gtest/gtest.h>

#include <thread>

#include "TestService.h"

namespace norva::testing {
namespace {

class CustomersTest : public ::testing::Test {
 protected:
  // Returns the raw result so that a test can assert a refusal. The path is given without "/api",
  // unlike in the direct service_ calls, and a null session means the fixture's own user.
  httplib::Result put(const std::string& path, const nlohmann::json& body, const Session* who = nullptr) {
    return service_.client().Put("/api" + path, (who ? *who : user_).headers(), body.dump(), "application/json");
  }
  // Records a failure and goes on, since a fatal assertion cannot be used in a function that
  // returns a value. A failed request or an empty body gives a null value, so callers must not
  // count on fields being there.
  nlohmann::json ok(const httplib::Result& result) {
    EXPECT_TRUE(result && result->status < 300) << (result ? std::to_string(result->status) + " " + result->body : "no answer");
    return result && result->status < 300 && !result->body.empty() ? json(result) : nlohmann::json();
  }
  nlohmann::json get(const std::string& path, const Session* who = nullptr) {
    return ok(service_.get("/api" + path, (who ? *who : user_).headers()));
  }
  nlohmann::json post(const std::string& path, const nlohmann::json& body) {
    return ok(service_.post("/api" + path, body, user_.headers()));
  }
  // Sends the bytes untouched as a multipart file, which lets tests upload text in other encodings
  // or an empty file. Returns the raw result, because some uploads must be refused.
  httplib::Result upload(const std::string& bytes, const std::string& name = "kontakter.csv", const Session* who = nullptr) {
    const httplib::MultipartFormDataItems items{{"file", bytes, name, "text/csv"}};
    return service_.client().Post("/api/import/upload?import_type=contacts", (who ? *who : user_).headers(), items);
  }
  // Upload, preview with the detected mapping, execute, and wait for the job to end.
  nlohmann::json importFile(const std::string& bytes, const std::string& strategy = "skip") {
    const auto uploaded = ok(upload(bytes));
    const auto id = uploaded["job_id"].get<std::string>();
    // The strategy is sent here and not with execute, which passes nothing but the job id. The
    // preview therefore has to come first, or the chosen strategy would never reach the job.
    ok(service_.post("/api/import/preview", {{"job_id", id}, {"field_mapping", nlohmann::json::object()}, {"duplicate_strategy", strategy}},
                     user_.headers()));
    ok(service_.post("/api/import/execute", {{"job_id", id}}, user_.headers()));
    // Waits about 30 seconds at most, 600 rounds of 50 ms, plus the time of the requests. A status
    // other than "running" ends the wait, a failed job included, so the caller has to check how it
    // ended.
    for (int attempt = 0; attempt < 600; ++attempt) {
      auto status = get("/import/" + id);
      if (status["status"] != "running") return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "import did not end";
    return {};
  }
  // Sorted so that comparisons do not depend on the order in which the service lists customers.
  std::vector<std::string> emails(const nlohmann::json& customers) {
    std::vector<std::string> list;
    for (const auto& customer : customers) list.push_back(customer["email"]);
    std::sort(list.begin(), list.end());
    return list;
  }

  TestService service_;
  // Must stay below service_: members are initialised in the order of their declaration, and
  // signing up needs a running service.
  Session user_ = service_.signUp();
};

TEST_F(CustomersTest, CustomersAreUniquePerAddressAndGroupedIntoCompanies) {
  const auto ann = post("/customers", {{"email", " Ann@Blaa.dk "}, {"name", "Ann Blå"}, {"company", "Blå Bageri ApS"}});
  EXPECT_EQ(ann["email"], "ann@blaa.dk");
  EXPECT_EQ(service_.post("/api/customers", {{"email", "ANN@blaa.dk"}}, user_.headers())->status, 409);
  // A company is matched by name without regard to case, so this customer joins Ann's. The next
  // one leaves out "ApS" and gets a company of its own.
  post("/customers", {{"email", "bo@blaa.dk"}, {"company", "blå bageri aps"}});
  post("/customers", {{"email", "cy@gmail.com"}, {"company", "Blå Bageri"}});

  const auto companies = get("/customer-organizations");
  ASSERT_EQ(companies.size(), 2u);
  EXPECT_EQ(companies[0]["name"], "Blå Bageri ApS");
  EXPECT_EQ(companies[0]["domain"], "blaa.dk");
  EXPECT_EQ(companies[0]["customer_count"], 2);
  EXPECT_TRUE(companies[1]["domain"].is_null()) << "a mail service's domain names no company";

  // Renaming the company carries the name to its customers, so the exact-name filter still finds them.
  const auto id = companies[0]["id"].get<std::string>();
  ok(put("/customer-organizations/" + id, {{"name", "Blå Bageri A/S"}, {"industry", "Bageri"}}));
  // The query is percent-encoded UTF-8: %C3%A5 is "å" and %2F the slash in "A/S".
  EXPECT_EQ(emails(get("/customers?company=Bl%C3%A5%20Bageri%20A%2FS")),
            (std::vector<std::string>{"ann@blaa.dk", "bo@blaa.dk"}));
  const auto detail = get("/customer-organizations/" + id);
  EXPECT_EQ(detail["customers"].size(), 2u);
  // The other company may not take the name just given to the first one, even in capitals: names
  // stay unique regardless of case. A name of nothing but spaces is refused as invalid, not as a
  // conflict.
  EXPECT_EQ(put("/customer-organizations/" + companies[1]["id"].get<std::string>(), {{"name", "BLÅ BAGERI A/S"}})->status, 409);
  EXPECT_EQ(put("/customer-organizations/" + id, {{"name", "  "}})->status, 422);

  // Bo and Cy were created without names, and "blaa.dk" does not contain "blå", so they can be
  // found by their company alone. The capital Å also shows that case is folded beyond ASCII.
  EXPECT_EQ(emails(get("/customers?search=BLÅ")), (std::vector<std::string>{"ann@blaa.dk", "bo@blaa.dk", "cy@gmail.com"}));
  EXPECT_EQ(emails(get("/customers?search=ann")), (std::vector<std::string>{"ann@blaa.dk"}));
}

TEST_F(CustomersTest, EditsAreCheckedAndOnlyGivenFieldsChange) {
  const auto id = post("/customers", {{"email", "ann@blaa.dk"}, {"name", "Ann"}, {"phone", "+45 12 34 56 78"}})["id"].get<std::string>();
  struct Case {
    nlohmann::json body;
    int status;
  };
  // The three refused edits run first, so the checks below also show that they left the phone
  // number alone. The address is what identifies a customer and cannot be edited, even to a
  // well-formed one.
  const std::vector<Case> cases = {
      {{{"phone", "ring mig"}}, 422},
      {{{"email", "other@blaa.dk"}}, 422},
      {{{"notes", 5}}, 422},
      {{{"notes", "Vil have tilbud i marts"}}, 200},
  };
  for (const auto& test : cases) EXPECT_EQ(put("/customers/" + id, test.body)->status, test.status) << test.body.dump();
  const auto customer = get("/customers/" + id);
  EXPECT_EQ(customer["name"], "Ann");
  EXPECT_EQ(customer["phone"], "+45 12 34 56 78");
  EXPECT_EQ(customer["notes"], "Vil have tilbud i marts");
  EXPECT_EQ(service_.post("/api/customers", {{"email", "ikke en mail"}}, user_.headers())->status, 422);
}

TEST_F(CustomersTest, AnotherTenantSeesNoneOfIt) {
  const auto customer = post("/customers", {{"email", "ann@blaa.dk"}, {"company", "Blå"}})["id"].get<std::string>();
  const auto company = get("/customer-organizations")[0]["id"].get<std::string>();
  const auto job = ok(upload("email\nx@y.dk\n"))["job_id"].get<std::string>();
  // A second tenant in the same service, so both share one database and the separation has to come
  // from the queries.
  const auto other = service_.signUp("Other");
  EXPECT_TRUE(get("/customers", &other).empty());
  EXPECT_TRUE(get("/customer-organizations", &other).empty());
  const auto headers = other.headers();
  // The answer is 404 and not 403, so another tenant cannot tell an id that exists from one that
  // does not.
  for (const auto& path : {"/api/customers/" + customer, "/api/customer-organizations/" + company, "/api/import/" + job}) {
    EXPECT_EQ(service_.get(path, headers)->status, 404) << path;
  }
  EXPECT_EQ(put("/customers/" + customer, {{"name", "Mallory"}}, &other)->status, 404);
  EXPECT_EQ(put("/customer-organizations/" + company, {{"name", "Mallory"}}, &other)->status, 404);
  EXPECT_EQ(service_.post("/api/import/execute", {{"job_id", job}}, headers)->status, 404);
  EXPECT_EQ(service_.post("/api/deals/from-contact", {{"customer_id", customer}}, headers)->status, 404);
  // Ann was created without a name, so a null here shows that the other tenant's edit did not get
  // through.
  EXPECT_EQ(get("/customers/" + customer)["name"], nullptr);
}

TEST_F(CustomersTest, ImportReadsDanishSpreadsheetsAndNeverDuplicatesAnAddress) {
  post("/customers", {{"email", "kendt@firma.dk"}, {"name", "Kendt Kunde"}});
  // Windows-1252, semicolons, a quoted note over two lines, a bad row, a repeat and a known address.
  const std::string file =
      "Navn;E-mail;Firma;Telefon;Noter\r\n"
      "S\xF8ren \xC6rb\xF8;soren@blaabaer.dk;Bl\xE5\xE6r ApS;+45 11 22 33 44;\"Ringede; vil\r\nhave tilbud\"\r\n"
      "Ingen Mail;;;;\r\n"
      "Forkert;ikke-en-adresse;;;\r\n"
      "Igen;SOREN@blaabaer.dk;;;\r\n"
      "Kendt;kendt@firma.dk;Ny A/S;;\r\n"
      "=HYPERLINK(\"http://x\");formel@firma.dk;@SUM(A1);-1;\r\n";
  const auto uploaded = ok(upload(file));
  EXPECT_EQ(uploaded["encoding"], "windows-1252");
  EXPECT_EQ(uploaded["delimiter"], ";");
  // The headers come back in their own spelling, mapped to the field names of a contact. The
  // preview below sends no mapping and so works with this one.
  EXPECT_EQ(uploaded["detected_mapping"],
            (nlohmann::json{{"Navn", "name"}, {"E-mail", "email"}, {"Firma", "company"}, {"Telefon", "phone"}, {"Noter", "notes"}}));
  const auto preview = ok(service_.post("/api/import/preview", {{"job_id", uploaded["job_id"]}, {"duplicate_strategy", "skip"}}, user_.headers()));
  // The six rows split without overlap: Søren and the formula row are new, Kendt is known, Igen
  // repeats Søren's address in capitals, and two rows have no usable address. That is 2 + 1 + 1 +
  // 2.
  EXPECT_EQ(preview["new"], 2);
  EXPECT_EQ(preview["existing"], 1);
  EXPECT_EQ(preview["duplicates_in_file"], 1);
  EXPECT_EQ(preview["invalid"], 2);
  ok(service_.post("/api/import/execute", {{"job_id", uploaded["job_id"]}}, user_.headers()));
  // Starts as an empty object, whose missing status reads as "running", so the loop is entered. It
  // gives up after 200 rounds of 20 ms, and the check on "completed" then fails.
  nlohmann::json status = nlohmann::json::object();
  for (int attempt = 0; attempt < 200 && status.value("status", "running") == "running"; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    status = get("/import/" + uploaded["job_id"].get<std::string>());
  }
  EXPECT_EQ(status["status"], "completed");
  // The formula row is one of the two, so a phone cell of "-1" does not make a row invalid on
  // import.
  EXPECT_EQ(status["created"], 2);
  // Both the repeat within the file and the address that was already stored count as skipped.
  EXPECT_EQ(status["skipped"], 2);
  EXPECT_EQ(status["invalid"], 2);
  ASSERT_EQ(status["row_errors"].size(), 3u);
  // Rows are counted as records with the header as 1. Søren's note spans two lines of text but is
  // one record, so "Ingen Mail" is row 3 although it stands on the fourth line.
  EXPECT_EQ(status["row_errors"][0]["row"], 3);
  // A job runs once; executing it again is a conflict.
  EXPECT_EQ(service_.post("/api/import/execute", {{"job_id", uploaded["job_id"]}}, user_.headers())->status, 409);

  const auto soren = get("/customers?search=soren")[0];
  EXPECT_EQ(soren["name"], "Søren Ærbø");
  EXPECT_EQ(soren["company"], "Blåær ApS");
  EXPECT_EQ(soren["notes"], "Ringede; vil\r\nhave tilbud");
  EXPECT_EQ(soren["tags"], nlohmann::json::array({"import"}));
  EXPECT_EQ(get("/customers?search=kendt")[0]["name"], "Kendt Kunde") << "skip leaves a known contact alone";
  EXPECT_EQ(get("/customers").size(), 3u);

  // Stored exactly as text, exported so that no spreadsheet runs it.
  const auto formula = get("/customers?search=formel")[0];
  EXPECT_EQ(formula["name"], "=HYPERLINK(\"http://x\")");
  const auto exported = service_.get("/api/customers/export", user_.headers());
  ASSERT_TRUE(exported);
  // The apostrophes are added on the way out, as the stored name above has none. The name is also
  // quoted because it contains quotes, while the company and phone cells need nothing but the
  // apostrophe.
  EXPECT_NE(exported->body.find("formel@firma.dk,\"'=HYPERLINK(\"\"http://x\"\")\",'@SUM(A1),'-1,"), std::string::npos) << exported->body;
}

TEST_F(CustomersTest, UpdateStrategyFillsKnownContacts) {
  // Created with an address alone, so the update has empty fields to fill. What happens to a name
  // that is already there is not tested here.
  post("/customers", {{"email", "kendt@firma.dk"}});
  const auto status = importFile("\xEF\xBB\xBF" "email,name,company\nkendt@firma.dk,Kendt Kunde,Firma A/S\n", "update");
  EXPECT_EQ(status["updated"], 1);
  const auto known = get("/customers")[0];
  EXPECT_EQ(known["name"], "Kendt Kunde");
  EXPECT_EQ(known["company"], "Firma A/S");
}

TEST_F(CustomersTest, UploadsAreCheckedBeforeAnyRowIsRead) {
  EXPECT_EQ(upload("")->status, 422);
  // A file with no recognised header is still accepted: the mapping comes back empty, for the user
  // to fill in.
  const auto unknown = ok(upload("Kundenummer,Beløb\n1,2\n"));
  EXPECT_TRUE(unknown["detected_mapping"].empty());
  const auto id = unknown["job_id"];
  // Without a column for the e-mail address there is nothing to import by, so execute is refused
  // until a preview has set one.
  EXPECT_EQ(service_.post("/api/import/execute", {{"job_id", id}}, user_.headers())->status, 422);
  struct Case {
    nlohmann::json mapping;
    int status;
  };
  // The rows share one job, so the last one also shows that refused mappings leave the job usable.
  // An empty field name leaves the column out of the import.
  const std::vector<Case> cases = {
      {{{"Kundenummer", "name"}}, 422},          // no e-mail column
      {{{"Kolonne", "email"}}, 422},             // not in the file
      {{{"Kundenummer", "password"}}, 422},      // not a contact field
      {{{"Kundenummer", "email"}, {"Beløb", ""}}, 200},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(service_.post("/api/import/preview", {{"job_id", id}, {"field_mapping", test.mapping}}, user_.headers())->status,
              test.status)
        << test.mapping.dump();
  }
}

TEST(ContactImportCap, AFileOverTheCapIsRefusedWhole) {
  // A small cap stands in for the 10 MB one, which the test client cannot push past a closed socket.
  TestService service([](ServiceSettings& settings) { settings.maxContactImportBytes = 4096; });
  const auto user = service.signUp();
  // The file is six bytes of header plus the given number of letters: 3006 bytes stay under the
  // cap of 4096 and 5006 go over it. The row itself is no address, which the upload does not mind.
  const auto send = [&](std::size_t bytes) {
    const httplib::MultipartFormDataItems items{{"file", "email\n" + std::string(bytes, 'a'), "big.csv", "text/csv"}};
    return service.client().Post("/api/import/upload?import_type=contacts", user.headers(), items)->status;
  };
  EXPECT_EQ(send(3000), 200);
  EXPECT_EQ(send(5000), 413);
  // Checks the default separately, since the service above runs with its own cap.
  EXPECT_EQ(ServiceSettings{}.maxContactImportBytes, 10u * 1024 * 1024);
}

TEST_F(CustomersTest, FiftyThousandRowsFitTheCapAndAllArrive) {
  std::string file = "email,name,company,phone\n";
  // The number in front of the @ makes every address unique, so no row is skipped as a repeat. The
  // remainder by 500 spreads the rows over 500 companies, 100 customers in each, with a domain per
  // company.
  for (int i = 0; i < 50000; ++i) {
    file += "kontakt" + std::to_string(i) + "@firma" + std::to_string(i % 500) + ".dk,Kontakt Nr " + std::to_string(i) +
            ",Firma " + std::to_string(i % 500) + " ApS,+45 " + std::to_string(10000000 + i) + "\n";
  }
  // A row is about 70 bytes, so the file comes to roughly 3.5 MB. The check makes sure that a
  // later change to the row text does not turn this into a test of the cap.
  ASSERT_LT(file.size(), 10u * 1024 * 1024);
  const auto status = importFile(file);
  EXPECT_EQ(status["status"], "completed");
  EXPECT_EQ(status["created"], 50000);
  EXPECT_EQ(status["total_rows"], 50000);
  EXPECT_EQ(get("/customer-organizations").size(), 500u);
  // Row 49999 belongs to company 499, since 49999 = 99 * 500 + 499.
  EXPECT_EQ(get("/customers?search=kontakt49999@")[0]["company"], "Firma 499 ApS");
}

}  // namespace
}  // namespace norva::testing
