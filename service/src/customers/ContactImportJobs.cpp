#include "customers/ContactImportJobs.h"

#include <unordered_map>

#include "core/ServiceContext.h"
#include "core/Time.h"
#include "customers/ContactImport.h"
#include "customers/CsvTable.h"
#include "customers/CustomerStore.h"
#include "customers/TextFold.h"
#include "db/Connection.h"
#include "db/Database.h"

namespace norva::customers {

namespace {

// Enough to find the rows to fix, without growing the job without end.
constexpr std::size_t keptRowErrors = 500;

struct Counts {
  std::size_t processed = 0;
  std::size_t created = 0;
  std::size_t updated = 0;
  std::size_t skipped = 0;
  std::size_t invalid = 0;
  nlohmann::json rowErrors = nlohmann::json::array();
};

void saveCounts(Connection& connection, const std::string& id, const Counts& counts) {
  connection
      .query("UPDATE contact_imports SET processed_rows = ?, created_count = ?, updated_count = ?, skipped_count = ?, "
             "invalid_count = ?, row_errors = ? WHERE id = ?")
      .bind(static_cast<std::int64_t>(counts.processed))
      .bind(static_cast<std::int64_t>(counts.created))
      .bind(static_cast<std::int64_t>(counts.updated))
      .bind(static_cast<std::int64_t>(counts.skipped))
      .bind(static_cast<std::int64_t>(counts.invalid))
      .bind(counts.rowErrors.dump())
      .bind(id)
      .run();
}

void finish(ServiceContext& context, const std::string& id, const std::string& status, const std::string& error) {
  context.database.transaction([&](Connection& connection) {
    connection.query("UPDATE contact_imports SET status = ?, error = ?, content = NULL, finished_at = ? WHERE id = ?")
        .bind(status)
        .bind(error.empty() ? std::nullopt : std::optional(error))
        .bind(formatIsoTime(context.clock()))
        .bind(id)
        .run();
  });
}

}  // namespace

ContactImportJobs::ContactImportJobs(ServiceContext& context)
    : context_(context), queue_([this](Job& job) {
        try {
          run(context_, job.identity, job.id, &queue_.stopping());
        } catch (const std::exception& error) {
          finish(context_, job.id, "failed", error.what());
        }
      }) {}

void ContactImportJobs::start(const Identity& identity, const std::string& jobId) { queue_.push({identity, jobId}); }

void ContactImportJobs::run(ServiceContext& context, const Identity& identity, const std::string& jobId,
                            const std::atomic<bool>* stopping) {
  std::string content;
  char delimiter = ',';
  std::map<std::string, std::string> mapping;
  std::string strategy;
  const bool found = context.database.read([&](Connection& connection) {
    auto row = connection.query(
        "SELECT content, delimiter, field_mapping, duplicate_strategy FROM contact_imports "
        "WHERE id = ? AND user_id = ? AND tenant_id = ? AND status = 'running'");
    if (!row.bind(jobId).bind(identity.userId).bind(identity.tenantId).step() || row.isNull(0)) return false;
    content = row.text(0);
    delimiter = row.text(1).empty() ? ',' : row.text(1)[0];
    mapping = nlohmann::json::parse(row.text(2)).get<std::map<std::string, std::string>>();
    strategy = row.text(3);
    return true;
  });
  if (!found) return;
  auto contacts = readContacts(parseCsv(content, delimiter), mapping);
  content.clear();
  content.shrink_to_fit();
  Counts counts;
  // Company name (folded) → its id: a file names the same few companies over and over.
  std::unordered_map<std::string, std::optional<std::string>> companies;
  const auto record = [&](const ContactRow& row) {
    if (counts.rowErrors.size() < keptRowErrors) {
      counts.rowErrors.push_back({{"row", row.line}, {"email", row.email}, {"reason", row.problem}});
    }
  };
  for (std::size_t start = 0; start < contacts.size(); start += batchSize) {
    if (stopping && *stopping) {
      finish(context, jobId, "failed", "The service stopped during the import");
      return;
    }
    const auto end = std::min(contacts.size(), start + batchSize);
    const auto now = context.clock();
    context.database.transaction([&](Connection& connection) {
      for (std::size_t i = start; i < end; ++i) {
        auto& row = contacts[i];
        ++counts.processed;
        if (row.repeated) {
          ++counts.skipped;
          record(row);
          continue;
        }
        if (!row.problem.empty()) {
          ++counts.invalid;
          record(row);
          continue;
        }
        CustomerFields fields;
        if (!row.name.empty()) fields.name = row.name;
        if (!row.company.empty()) fields.company = row.company;
        if (!row.phone.empty()) fields.phone = row.phone;
        if (!row.notes.empty()) fields.notes = row.notes;
        if (const auto existing = CustomerStore::idOfEmail(connection, identity, row.email)) {
          if (strategy == "update") {
            CustomerStore::update(connection, identity, *existing, fields, now);
            ++counts.updated;
          } else {
            ++counts.skipped;
          }
          continue;
        }
        const auto key = foldCase(row.company);
        auto company = companies.find(key);
        if (company == companies.end()) {
          company = companies.emplace(key, CustomerStore::companyFor(connection, identity, row.company, row.email, now)).first;
        }
        CustomerStore::insert(connection, identity, row.email, fields, "import", company->second, now);
        ++counts.created;
      }
      saveCounts(connection, jobId, counts);
    });
  }
  finish(context, jobId, "completed", "");
}

}  // namespace norva::customers
