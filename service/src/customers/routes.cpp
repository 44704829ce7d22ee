/*
 * Serves the HTTP endpoints for customers, their companies and contact imports. The handlers check
 * and trim the request first, then do their database work in one read or one transaction, and
 * report refusals by throwing HTTP errors. An import lives in a contact_imports row between
 * requests: upload stores the decoded text and a detected mapping as 'uploaded', preview stores
 * the mapping and duplicate strategy as 'ready', and execute marks the row 'running' before
 * handing its id to the import jobs. Preview may be repeated, or skipped when the upload detected
 * a mapping; once execute has run, both refuse the import.
 */
#include "customers/routes.h"

#include <algorithm>
#include <memory>

#include "auth/EmailAddress.h"
#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "core/Time.h"
#include "customers/ContactImport.h"
#include "customers/ContactImportJobs.h"
#include "customers/CsvTable.h"
#include "customers/CustomerStore.h"
#include "customers/PhoneNumber.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"

namespace norva {

namespace {

using customers::ContactImportJobs;

const char* const customerNotFound = "Customer not found";
const char* const companyNotFound = "Company not found";
const char* const importNotFound = "Import not found";

// A given text field, trimmed; absent when not given.
std::optional<std::string> textField(const nlohmann::json& body, const char* field) {
  // A blank value comes back as an empty string, not as absent, so callers can tell a field sent
  // empty from one left out.
  const auto value = optionalString(body, field);
  if (!value) return std::nullopt;
  return trimmed(*value);
}

// Used by both create and update. Fields missing from the body stay unset, which an update takes
// as "leave as it is".
CustomerFields customerFieldsFrom(const nlohmann::json& body) {
  CustomerFields fields;
  fields.name = textField(body, "name");
  fields.company = textField(body, "company");
  fields.phone = textField(body, "phone");
  fields.notes = textField(body, "notes");
  // An empty phone counts as a given value and skips the check, so a client may send "" for no
  // number; "12345" is refused, having five digits.
  if (fields.phone && !fields.phone->empty() && !customers::isPhoneNumber(*fields.phone)) {
    throw invalidField("Field 'phone' must be a phone number such as +45 12 34 56 78");
  }
  return fields;
}

Reply handleList(ServiceContext& context, Request& request) {
  const auto search = trimmed(request.query("search").value_or(""));
  auto company = request.query("company");
  // A bare "?company=" is treated as no company filter, not as a search for customers without a
  // company.
  if (company && company->empty()) company.reset();
  // 5000 applies when no limit is given; the bounds 1 and 100000 fit an int, so the cast loses
  // nothing.
  const auto limit = static_cast<int>(request.queryInteger("limit", 5000, 1, 100000));
  return Reply::json(context.database.read(
      [&](Connection& connection) { return CustomerStore::list(connection, request.identity(), search, company, limit); }));
}

Reply handleGet(ServiceContext& context, Request& request) {
  auto found = context.database.read(
      [&](Connection& connection) { return CustomerStore::find(connection, request.identity(), request.parameter("id")); });
  if (!found) throw notFound(customerNotFound);
  return Reply::json(std::move(*found));
}

Reply handleCreate(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  // Normalised before the checks, so that emptiness, shape and the duplicate test all see the same
  // form of the address.
  const auto email = normalizeEmail(requiredString(body, "email"));
  if (email.empty()) throw invalidField("Field 'email' is required");
  if (!isValidEmail(email)) throw invalidField("Field 'email' must be an e-mail address");
  const auto fields = customerFieldsFrom(body);
  const auto now = context.clock();
  // Creating and reading back share one transaction, so the new row is there when the result of
  // find is dereferenced without a test.
  return Reply::json(context.database.transaction([&](Connection& connection) {
                       const auto id = CustomerStore::create(connection, request.identity(), email, fields, "", now);
                       if (!id) throw conflict("A customer with this e-mail already exists");
                       return *CustomerStore::find(connection, request.identity(), *id);
                     }),
                     201);
}

Reply handleUpdate(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  // The presence of the key is enough to refuse, even with the address unchanged: a client that
  // edits a fetched customer must leave "email" out when sending it back.
  if (body.contains("email")) throw invalidField("A customer's e-mail cannot be changed");
  const auto fields = customerFieldsFrom(body);
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    // Someone else's customer gets the same 404 as an unknown id, so the reply does not tell that
    // the id exists.
    if (!CustomerStore::update(connection, request.identity(), request.parameter("id"), fields, now)) {
      throw notFound(customerNotFound);
    }
    return *CustomerStore::find(connection, request.identity(), request.parameter("id"));
  }));
}

// Every cell goes through csvCell, so a contact named "=HYPERLINK(…)" stays text in a spreadsheet.
Reply handleExport(ServiceContext& context, Request& request) {
  // Takes the same list as the customer screen, without filters and with a cap of 1000000 rows,
  // well above the 100000 that a list request may ask for.
  const auto list = context.database.read(
      [&](Connection& connection) { return CustomerStore::list(connection, request.identity(), "", std::nullopt, 1000000); });
  std::string csv = "email,name,company,phone,notes\r\n";
  // Anything that is not a string, such as a null phone, becomes an empty cell; get<std::string>()
  // would throw on it.
  const auto cell = [](const nlohmann::json& value) {
    return customers::csvCell(value.is_string() ? value.get<std::string>() : std::string());
  };
  for (const auto& customer : list) {
    // The order must match the header line above. The five keys have to be present in the store's
    // rows, because operator[] on a const JSON object cannot add a missing one.
    csv += cell(customer["email"]) + "," + cell(customer["name"]) + "," + cell(customer["company"]) + "," +
           cell(customer["phone"]) + "," + cell(customer["notes"]) + "\r\n";
  }
  return Reply::file(std::move(csv), "text/csv; charset=utf-8", "contacts.csv");
}

Reply handleCompanies(ServiceContext& context, Request& request) {
  const auto search = trimmed(request.query("search").value_or(""));
  return Reply::json(context.database.read(
      [&](Connection& connection) { return CustomerStore::companies(connection, request.identity(), search); }));
}

Reply handleCompany(ServiceContext& context, Request& request) {
  auto found = context.database.read(
      [&](Connection& connection) { return CustomerStore::company(connection, request.identity(), request.parameter("id")); });
  if (!found) throw notFound(companyNotFound);
  return Reply::json(std::move(*found));
}

Reply handleCreateCompany(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const auto name = trimmed(requiredString(body, "name"));
  if (name.empty()) throw invalidField("Field 'name' must not be empty");
  auto domain = textField(body, "domain");
  // A blank domain is handed to the store as none, not as an empty string.
  if (domain && domain->empty()) domain.reset();
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
                       const auto id = CustomerStore::createCompany(connection, request.identity(), name, domain, now);
                       if (!id) throw conflict("A company with this name already exists");
                       return *CustomerStore::company(connection, request.identity(), *id);
                     }),
                     201);
}

Reply handleUpdateCompany(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  CustomerStore::CompanyFields fields;
  fields.name = textField(body, "name");
  // Leaving the name out keeps the old one, but a name sent blank is refused, since customers
  // refer to their company by it.
  if (fields.name && fields.name->empty()) throw invalidField("Field 'name' must not be empty");
  // Unlike the name, these four may be empty: "" is passed on as a given value, while a field left
  // out stays unset.
  fields.domain = textField(body, "domain");
  fields.website = textField(body, "website");
  fields.industry = textField(body, "industry");
  fields.notes = textField(body, "notes");
  return Reply::json(context.database.transaction([&](Connection& connection) {
    // Both refusals throw out of the transaction's callback, so the company is read back after a
    // completed update and not otherwise. Reading it in the same transaction lets the reply show
    // the new values.
    switch (CustomerStore::updateCompany(connection, request.identity(), request.parameter("id"), fields)) {
      case CustomerStore::CompanyUpdate::notFound: throw notFound(companyNotFound);
      case CustomerStore::CompanyUpdate::nameTaken: throw conflict("A company with this name already exists");
      case CustomerStore::CompanyUpdate::done: break;
    }
    return *CustomerStore::company(connection, request.identity(), request.parameter("id"));
  }));
}

// --- contact import: upload, preview, execute, status ---

nlohmann::json importStatus(Connection& connection, const Identity& identity, const std::string& id) {
  // Builds the job description that upload, execute and the status endpoint reply with. The
  // numbers passed to row.text and row.integer below are positions in this SELECT, so a column put
  // in the middle shifts those after it. Matching user and tenant as well as id makes another
  // user's import look like one that does not exist.
  auto row = connection.query(
      "SELECT id, file_name, status, delimiter, encoding, columns, field_mapping, duplicate_strategy, total_rows, "
      "processed_rows, created_count, updated_count, skipped_count, invalid_count, row_errors, error, created_at, finished_at "
      "FROM contact_imports WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) throw notFound(importNotFound);
  // The columns, the mapping and the row errors are stored as JSON text and parsed here, so that
  // clients get real arrays and objects instead of quoted strings.
  nlohmann::json status{{"job_id", row.text(0)},
                        {"file_name", row.text(1)},
                        {"status", row.text(2)},
                        {"delimiter", row.text(3)},
                        {"encoding", row.text(4)},
                        {"columns", nlohmann::json::parse(row.text(5))},
                        {"field_mapping", nlohmann::json::parse(row.text(6))},
                        {"duplicate_strategy", row.text(7)},
                        {"total_rows", row.integer(8)},
                        {"processed_rows", row.integer(9)},
                        {"created", row.integer(10)},
                        {"updated", row.integer(11)},
                        {"skipped", row.integer(12)},
                        {"invalid", row.integer(13)},
                        {"row_errors", nlohmann::json::parse(row.text(14))},
                        {"created_at", row.text(16)}};
  // These two keys are left out while their columns are null, so a client tests for the key's
  // presence.
  if (!row.isNull(15)) status["error"] = row.text(15);
  if (!row.isNull(17)) status["finished_at"] = row.text(17);
  // A file with a header and no rows would divide by zero, so its progress follows the status: 100
  // when completed, else 0. Otherwise the division rounds down: 199 of 200 rows gives 99, and 100
  // appears when the processed rows reach the total.
  status["progress_percent"] = row.integer(8) == 0 ? (row.text(2) == "completed" ? 100 : 0)
                                                   : static_cast<int>(100 * row.integer(9) / row.integer(8));
  return status;
}

std::string shownFileName(const std::string& uploaded) {
  // Drops a folder path in either style: "C:\lists\may.csv" becomes "may.csv". A name ending in a
  // slash leaves nothing and gets the fallback below.
  const auto slash = uploaded.find_last_of("/\\");
  auto name = slash == std::string::npos ? uploaded : uploaded.substr(slash + 1);
  std::string clean;
  // The bytes must be unsigned here: as signed chars, those of letters such as "å" could be
  // negative, fail the test against 0x20 and be dropped along with the control characters.
  for (const unsigned char c : name) {
    if (c >= 0x20 && c != 0x7f) clean.push_back(static_cast<char>(c));
  }
  // The limit is 200 bytes, not letters. A longer name is replaced as a whole, since cutting it
  // could split a UTF-8 letter.
  if (clean.size() > 200 || !customers::isValidUtf8(clean)) clean = "contacts.csv";
  return clean.empty() ? "contacts.csv" : clean;
}

Reply handleUpload(ServiceContext& context, Request& request) {
  // A request without import_type is taken as contacts.
  if (const auto type = request.query("import_type"); type && *type != "contacts") {
    throw invalidField("Only contacts can be imported here");
  }
  const auto& files = request.files();
  const auto file = std::find_if(files.begin(), files.end(), [](const UploadedFile& part) { return part.field == "file"; });
  if (file == files.end()) throw invalidField("Choose a CSV file to import");
  if (file->content.empty()) throw invalidField("The file is empty");
  // From here on the decoded text is used, and it is what the row stores, so preview can parse it
  // again without knowing the file's encoding.
  auto decoded = customers::decodeText(file->content);
  const char delimiter = customers::detectDelimiter(decoded.text);
  const auto table = customers::parseCsv(decoded.text, delimiter);
  // Content that is not empty may still parse to no rows; front() and the size minus one below
  // need at least the header.
  if (table.empty()) throw invalidField("The file is empty");
  const auto& header = table.front();
  // An empty mapping does not stop the upload: the client sees the columns in the reply and can
  // choose a mapping in the preview.
  const auto mapping = customers::detectMapping(header);
  const auto id = newId();
  const auto& identity = request.identity();
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    // The binds follow the column list, with the status written as a literal between them. The
    // header is left out of total_rows, so a table of 101 rows stores 100. The duplicate strategy
    // is not set here and takes the column's default, 'skip'.
    connection
        .query("INSERT INTO contact_imports (id, tenant_id, user_id, file_name, content, delimiter, encoding, columns, "
               "field_mapping, status, total_rows, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'uploaded', ?, ?)")
        .bind(id)
        .bind(identity.tenantId)
        .bind(identity.userId)
        .bind(shownFileName(file->fileName))
        .bind(decoded.text)
        .bind(std::string(1, delimiter))
        .bind(customers::encodingName(decoded.encoding))
        .bind(nlohmann::json(header).dump())
        .bind(nlohmann::json(mapping).dump())
        .bind(static_cast<std::int64_t>(table.size() - 1))
        .bind(formatIsoTime(now))
        .run();
    auto status = importStatus(connection, identity, id);
    // Equal to field_mapping at this point; a later preview may overwrite the stored
    // field_mapping.
    status["detected_mapping"] = mapping;
    return status;
  }));
}

// What preview and execute need from the row of an import that has not run yet.
struct UploadedImport {
  std::string content;
  char delimiter = ',';
  std::vector<std::string> columns;
  // Read from the row's field_mapping: the detected mapping after an upload, but the one last
  // accepted once a preview has run.
  std::map<std::string, std::string> detected;
  std::string status;
};

UploadedImport uploadedImport(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query(
      "SELECT content, delimiter, columns, field_mapping, status FROM contact_imports WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) throw notFound(importNotFound);
  UploadedImport found;
  found.status = row.text(4);
  // This is the gate that keeps an import from running twice: execute moves the row to 'running',
  // so a later preview or execute ends here. A 'ready' row passes, which lets the client preview
  // again with another mapping.
  if (found.status != "uploaded" && found.status != "ready") throw conflict("This import has already run");
  found.content = row.text(0);
  // The comma stands in for an empty column, which has no first character to take.
  found.delimiter = row.text(1).empty() ? ',' : row.text(1)[0];
  found.columns = nlohmann::json::parse(row.text(2)).get<std::vector<std::string>>();
  found.detected = nlohmann::json::parse(row.text(3)).get<std::map<std::string, std::string>>();
  return found;
}

// The mapping the client chose, checked against the file's columns; an empty one keeps the
// detected mapping.
std::map<std::string, std::string> chosenMapping(const nlohmann::json& body, const UploadedImport& upload) {
  const auto given = body.find("field_mapping");
  // Missing, null and {} all mean "no choice made". After an earlier preview the stored mapping is
  // the one accepted then, so a repeated preview without a mapping keeps that choice.
  if (given == body.end() || given->is_null() || (given->is_object() && given->empty())) {
    if (upload.detected.empty()) throw invalidField("No column of the file could be recognised; choose the mapping");
    return upload.detected;
  }
  if (!given->is_object()) throw invalidField("Field 'field_mapping' must map columns to fields");
  std::map<std::string, std::string> mapping;
  bool hasEmail = false;
  for (const auto& [column, field] : given->items()) {
    // Null or "" leaves the column out of the import. This comes before the column check, so such
    // an entry passes even when the file has no column of that name.
    if (field.is_null() || (field.is_string() && field.get<std::string>().empty())) continue;
    if (!field.is_string() || !customers::isContactField(field.get<std::string>())) {
      throw invalidField("Column '" + column + "' must map to email, name, company, phone or notes");
    }
    // Names must match the header cell exactly, capitals included.
    if (std::find(upload.columns.begin(), upload.columns.end(), column) == upload.columns.end()) {
      throw invalidField("The file has no column '" + column + "'");
    }
    hasEmail = hasEmail || field == "email";
    mapping[column] = field.get<std::string>();
  }
  // Contacts are told apart by address, so a mapping without one is of no use. A mapping whose
  // entries are all null or "" also ends here and does not fall back to the stored one.
  if (!hasEmail) throw invalidField("One column must hold the e-mail address");
  return mapping;
}

Reply handlePreview(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const auto id = requiredString(body, "job_id");
  const auto strategy = optionalString(body, "duplicate_strategy").value_or("skip");
  if (strategy != "skip" && strategy != "update") throw invalidField("Field 'duplicate_strategy' must be skip or update");
  const auto& identity = request.identity();
  // A transaction and not a read, because the accepted mapping and strategy are written at the
  // end.
  return Reply::json(context.database.transaction([&](Connection& connection) {
    const auto upload = uploadedImport(connection, identity, id);
    const auto mapping = chosenMapping(body, upload);
    const auto rows = customers::readContacts(customers::parseCsv(upload.content, upload.delimiter), mapping);
    std::size_t valid = 0;
    std::size_t invalid = 0;
    std::size_t duplicates = 0;
    std::size_t existing = 0;
    nlohmann::json preview = nlohmann::json::array();
    for (const auto& row : rows) {
      // The order of the tests puts a row in exactly one of the four counts, so they add up to the
      // total: of 10 rows with 1 repeated, 2 invalid and 3 existing, 4 are new. A repeated row
      // counts as a duplicate even if it also has a problem.
      std::string action = "create";
      if (row.repeated) {
        ++duplicates;
        action = "skip";
      } else if (!row.problem.empty()) {
        ++invalid;
        action = "invalid";
      } else if (CustomerStore::idOfEmail(connection, identity, row.email)) {
        // Known addresses count as existing under either strategy; the strategy decides just the
        // action shown.
        ++existing;
        action = strategy == "update" ? "update" : "skip";
      } else {
        ++valid;
      }
      // The reply lists the first 20 rows, while the counts cover the whole file.
      if (preview.size() < 20) {
        nlohmann::json entry{{"row", row.line},       {"email", row.email}, {"name", row.name},   {"company", row.company},
                             {"phone", row.phone},     {"notes", row.notes}, {"action", action}};
        if (!row.problem.empty()) entry["reason"] = row.problem;
        preview.push_back(std::move(entry));
      }
    }
    // The job is started with no more than the identity and the id, so the choices have to be kept
    // in the row. The id alone is enough here, as uploadedImport has checked the owner in this
    // transaction.
    connection.query("UPDATE contact_imports SET field_mapping = ?, duplicate_strategy = ?, status = 'ready' WHERE id = ?")
        .bind(nlohmann::json(mapping).dump())
        .bind(strategy)
        .bind(id)
        .run();
    return nlohmann::json{{"job_id", id},           {"field_mapping", mapping}, {"duplicate_strategy", strategy},
                          {"total_rows", rows.size()}, {"new", valid},             {"existing", existing},
                          {"duplicates_in_file", duplicates}, {"invalid", invalid}, {"rows", preview}};
  }));
}

Reply handleExecute(ServiceContext& context, ContactImportJobs& jobs, Request& request) {
  const auto id = requiredString(request.body(), "job_id");
  const auto& identity = request.identity();
  auto status = context.database.transaction([&](Connection& connection) {
    const auto upload = uploadedImport(connection, identity, id);
    // Executing straight after the upload takes the detected mapping, as a preview with an empty one would.
    if (upload.status == "uploaded" && upload.detected.empty()) {
      throw invalidField("No column of the file could be recognised; choose the mapping");
    }
    // Checking the status and changing it belong in one transaction; apart, two requests could
    // both find the import not yet run and start it twice.
    connection.query("UPDATE contact_imports SET status = 'running' WHERE id = ?").bind(id).run();
    return importStatus(connection, identity, id);
  });
  // Started after the transaction has ended, so the job finds the row committed as 'running'; a
  // refusal above throws before this line and starts nothing.
  jobs.start(identity, id);
  // The status was read before the job started, so its counts do not show the job's work; clients
  // follow that at /import/{id}.
  return Reply::json(std::move(status), 202);
}

Reply handleImportStatus(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read(
      [&](Connection& connection) { return importStatus(connection, request.identity(), request.parameter("id")); }));
}

}  // namespace

void registerCustomerRoutes(Router& router, ServiceContext& context) {
  // The handlers keep a reference to the context, which must therefore outlive the router.
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  router.get("/customers/{id}", bind(handleGet));
  router.put("/customers/{id}", bind(handleUpdate));
  router.get("/customers", bind(handleList));
  router.post("/customers", bind(handleCreate));
  router.get("/customers/export", bind(handleExport));
  router.get("/customer-organizations/{id}", bind(handleCompany));
  router.put("/customer-organizations/{id}", bind(handleUpdateCompany));
  router.get("/customer-organizations", bind(handleCompanies));
  router.post("/customer-organizations", bind(handleCreateCompany));

  // The execute route's lambda holds a share of this object, which keeps it alive after this
  // function returns; a plain local would be gone by the first request.
  auto jobs = std::make_shared<ContactImportJobs>(context);
  router.get("/import/{id}", bind(handleImportStatus));
  // Has its own body kind, which the handler's use of request.files() depends on, and a size limit
  // taken from the settings.
  router.post("/import/upload", bind(handleUpload), {.body = BodyKind::upload, .maxBodyBytes = context.settings.maxContactImportBytes});
  router.post("/import/preview", bind(handlePreview));
  // Written out instead of using bind, because handleExecute also takes the jobs object.
  router.post("/import/execute", [&context, jobs](Request& request) { return handleExecute(context, *jobs, request); });
}

}  // namespace norva
