#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BackgroundJobs.h"
#include "http/Identity.h"

namespace norva {
struct ServiceContext;
}

// Documents uploaded to the knowledge base, read on a background thread so that the upload's
// request ends at once and the client follows each file through its stages.
namespace norva::knowledge {

// Where kept documents live: beside the database file, under generated names.
std::filesystem::path documentDirectoryFor(const std::filesystem::path& databasePath);

// What an upload makes of a document: "smart" finds question/answer pairs and offers them as FAQ
// templates besides the searchable chunks; "knowledge" only chunks, "faq" only templates,
// "both" both.
enum class UploadMode { smart, knowledge, faq, both };
std::optional<UploadMode> uploadModeFrom(const std::string& text);

struct UploadedDocument {
  std::shared_ptr<const std::filesystem::path> file;
  std::string name;  // as uploaded, for showing only
  std::uint64_t size = 0;
};

struct KnowledgeUploadStatus {
  std::string id;
  std::string tenantId;
  std::string userId;
  std::string language;  // of the messages
  // "pending", "uploading", "analyzing", "routing", "processing", "completed" or "failed"
  std::string status = "pending";
  int progressPercent = 0;
  std::string error;
  std::size_t faqCount = 0;
  std::size_t totalChunks = 0;
  std::size_t documentCount = 0;
  std::vector<std::string> errors;  // "file name: reason", one per file that was not stored
};

class KnowledgeUploadJobs {
 public:
  explicit KnowledgeUploadJobs(ServiceContext& context);
  KnowledgeUploadJobs(const KnowledgeUploadJobs&) = delete;
  KnowledgeUploadJobs& operator=(const KnowledgeUploadJobs&) = delete;

  KnowledgeUploadStatus start(const Identity& identity, const std::string& language, UploadMode mode,
                              std::vector<UploadedDocument> files);
  std::optional<KnowledgeUploadStatus> find(const Identity& identity, const std::string& id) const;

 private:
  struct Job {
    std::string id;
    UploadMode mode = UploadMode::smart;
    std::vector<UploadedDocument> files;
  };
  void run(const Job& job);
  // Reads and stores one file; returns why not, else nothing.
  std::optional<std::string> storeFile(const Job& job, const KnowledgeUploadStatus& status, std::size_t index);
  void update(const std::string& id, const std::function<void(KnowledgeUploadStatus&)>& change);

  ServiceContext& context_;
  JobStatuses<KnowledgeUploadStatus> statuses_;
  WorkQueue<Job> queue_;  // last: stopped first, while what its job uses still exists
};

}  // namespace norva::knowledge
