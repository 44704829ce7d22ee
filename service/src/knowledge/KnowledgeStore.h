#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"
#include "knowledge/Chunking.h"

namespace norva {
class Connection;
class Query;
}

// The user's documents with their chunks, and their FAQ templates. Every read starts from the
// caller: their own rows, plus what a colleague in the same organisation shares with them; only
// the owner changes a row.
namespace norva::knowledge {

// SQL condition: the document `d` is the caller's or shared with them. Binds, in order: user id,
// tenant id, tenant id, user id (`bindVisible`).
extern const char* const documentVisibleToCaller;
// The same for the FAQ template `f`.
extern const char* const faqVisibleToCaller;
Query& bindVisible(Query& query, const Identity& identity);

struct NewDocument {
  std::string filename;
  std::string fileType;
  std::optional<std::int64_t> fileSizeBytes;
  std::string storedName;  // generated name under the data directory; empty when nothing is kept
  std::string source = "upload";
  std::vector<Chunk> chunks;
};

std::string storeDocument(Connection& connection, const Identity& identity, const NewDocument& document,
                          TimePoint now);
nlohmann::json listDocuments(Connection& connection, const Identity& identity);
std::optional<nlohmann::json> findDocument(Connection& connection, const Identity& identity, const std::string& id,
                                           bool withSnippet);
// False when the document is not the caller's own.
bool setDocumentEnabled(Connection& connection, const Identity& identity, const std::string& id, bool enabled,
                        TimePoint now);
bool setDocumentSharing(Connection& connection, const Identity& identity, const std::string& id, bool shared,
                        TimePoint now);
struct RemovedDocument {
  std::string storedName;
};
std::optional<RemovedDocument> removeDocument(Connection& connection, const Identity& identity,
                                              const std::string& id);

struct FaqInput {
  std::string question;
  std::string answer;
  std::optional<std::string> category;
  std::vector<std::string> keywords;
  bool enabled = true;
  std::string source = "manual";  // "manual", "document", "mailbox", "demo"
};

nlohmann::json createFaq(Connection& connection, const Identity& identity, const FaqInput& input, TimePoint now);
nlohmann::json listFaqs(Connection& connection, const Identity& identity);
std::optional<nlohmann::json> findFaq(Connection& connection, const Identity& identity, const std::string& id);
// Applies the fields `changes` holds (question, answer_template, category, keywords, enabled,
// is_active, organization_id); none when the template is not the caller's own. Throws HttpError
// 422 for a field of the wrong type or an organisation that is not the caller's.
std::optional<nlohmann::json> updateFaq(Connection& connection, const Identity& identity, const std::string& id,
                                        const nlohmann::json& changes, TimePoint now);
bool removeFaq(Connection& connection, const Identity& identity, const std::string& id);
// Whether the caller already has a template asking this (case and spacing ignored).
bool hasFaqQuestion(Connection& connection, const Identity& identity, const std::string& question);

// A draft was written from these: their usage counters go up. Unknown or foreign ids are ignored.
void recordUse(Connection& connection, const Identity& identity, const std::string& faqTemplateId,
               const std::string& documentId, TimePoint now);

// The search tester: FAQ templates and document passages for a typed query, best first.
nlohmann::json searchKnowledge(Connection& connection, const Identity& identity, const std::string& query,
                               std::int64_t limit);

}  // namespace norva::knowledge
