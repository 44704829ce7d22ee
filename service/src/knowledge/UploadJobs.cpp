/*
 * Turns uploaded files into stored documents and FAQ templates on a worker. start() registers a
 * status and queues the job, the queue hands it to run(), and run() takes the files one by one
 * through storeFile() while find() reads the progress. The worker's status changes pass through
 * update(), which is also where a stopping queue ends the job. A file that cannot be read or saved
 * yields a message for the user, and the files after it still get their turn.
 */
#include "knowledge/UploadJobs.h"

#include <set>
#include <system_error>

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "core/UiText.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "knowledge/Chunking.h"
#include "knowledge/DocumentText.h"
#include "knowledge/KnowledgeStore.h"

namespace norva::knowledge {

namespace {

constexpr std::size_t keptFinished = 200;
// Templates one document may offer; a longer list is a questionnaire, not an FAQ.
constexpr std::size_t maxFaqsPerDocument = 100;

constexpr UiText noQuestionsText{
    "Der blev ikke fundet spørgsmål og svar i filen.",
    "No questions and answers were found in the file.",
    "Det ble ikke funnet spørsmål og svar i filen.",
    "Inga frågor och svar hittades i filen.",
    "In der Datei wurden keine Fragen und Antworten gefunden."};
constexpr UiText storeFailedText{
    "Filen kunne ikke gemmes. Prøv igen.",
    "The file could not be saved. Please try again.",
    "Filen kunne ikke lagres. Prøv igjen.",
    "Filen kunde inte sparas. Försök igen.",
    "Die Datei konnte nicht gespeichert werden. Bitte versuchen Sie es erneut."};

// Unwinds a job while the queue is stopping. It is kept apart from ordinary errors so that it does
// not turn into a message about a file.
class Stopped : public std::exception {};

// Kept files no document names any more: left by an account deleted with its documents, or by a
// service that ended between copying a file and storing its document.
void removeOrphanFiles(Database& database, const std::filesystem::path& directory) {
  std::error_code error;
  // The directory may not exist before the first file is kept. With an error code the test gives
  // false instead of throwing, so the start goes on.
  if (!std::filesystem::is_directory(directory, error)) return;
  const auto named = database.read([](Connection& connection) {
    std::set<std::string> names;
    auto rows = connection.query("SELECT stored_name FROM knowledge_documents WHERE stored_name IS NOT NULL");
    while (rows.step()) names.insert(rows.text(0));
    return names;
  });
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (!named.contains(entry.path().filename().string())) std::filesystem::remove(entry.path(), error);
  }
}

// Each file moves the bar through its share: read, routed, stored.
int percentFor(std::size_t index, std::size_t count, int withinFile) {
  // Whole numbers, rounded down: the second of four files (index 1) at stage 40 gives (100 + 40) /
  // 4 = 35. A count of zero is treated as done, which also avoids the division.
  if (count == 0) return 100;
  return static_cast<int>((index * 100 + static_cast<std::size_t>(withinFile)) / count);
}

}  // namespace

std::filesystem::path documentDirectoryFor(const std::filesystem::path& databasePath) {
  std::error_code ignored;
  // A bare file name has no parent path, so it is made absolute first: "data.db" opened in /srv
  // gives /srv/knowledge-files.
  return std::filesystem::absolute(databasePath, ignored).parent_path() / "knowledge-files";
}

std::optional<UploadMode> uploadModeFrom(const std::string& text) {
  // No mode given means smart; an unknown word gives nothing, so that the caller can refuse it.
  if (text.empty() || text == "smart") return UploadMode::smart;
  if (text == "knowledge") return UploadMode::knowledge;
  if (text == "faq") return UploadMode::faq;
  if (text == "both") return UploadMode::both;
  return std::nullopt;
}

KnowledgeUploadJobs::KnowledgeUploadJobs(ServiceContext& context)
    : context_(context), statuses_(keptFinished), queue_([this](Job& job) {
        try {
          run(job);
        } catch (const Stopped&) {
          // A stopped job keeps the last state it reported and is not counted as finished.
          return;
        }
        statuses_.finished(job.id);
      }) {
  // Swept before the constructor returns, so start() cannot yet have queued a job whose file is
  // copied but whose document is not stored.
  removeOrphanFiles(context_.database, documentDirectoryFor(context_.settings.databasePath));
}

KnowledgeUploadStatus KnowledgeUploadJobs::start(const Identity& identity, const std::string& language,
                                                 UploadMode mode, std::vector<UploadedDocument> files) {
  KnowledgeUploadStatus status;
  status.id = newId();
  status.tenantId = identity.tenantId;
  status.userId = identity.userId;
  status.language = language;
  status.status = "uploading";
  statuses_.add(status);
  // The status is added before the job is pushed, because the worker may begin at once and its
  // first update needs the entry. The caller gets the copy made here, still "uploading" at 0
  // percent.
  queue_.push({status.id, mode, std::move(files)});
  return status;
}

std::optional<KnowledgeUploadStatus> KnowledgeUploadJobs::find(const Identity& identity, const std::string& id) const {
  return statuses_.find(identity, id);
}

void KnowledgeUploadJobs::update(const std::string& id, const std::function<void(KnowledgeUploadStatus&)>& change) {
  // Tested before each change, so a stop takes effect between two stages and not in the middle of
  // a transaction.
  if (queue_.stopping()) throw Stopped();
  statuses_.update(id, change);
}

std::optional<std::string> KnowledgeUploadJobs::storeFile(const Job& job, const KnowledgeUploadStatus& status,
                                                          std::size_t index) {
  const auto& upload = job.files[index];
  const auto count = job.files.size();
  // The worker has no request at hand, so the owner is rebuilt from the ids saved in the status.
  const Identity identity{status.tenantId, status.userId, ""};
  const auto type = fileTypeOf(upload.name);
  update(job.id, [&](KnowledgeUploadStatus& current) {
    current.status = "analyzing";
    current.progressPercent = percentFor(index, count, 10);
  });
  std::string text;
  try {
    if (!isSupportedFileType(type)) throw UnreadableDocument(UnreadableReason::unsupported);
    // Must come before the file is dereferenced below. The type is tested even earlier, so an
    // empty file of an unknown type is reported as unsupported.
    if (upload.size == 0 || !upload.file) throw UnreadableDocument(UnreadableReason::empty);
    text = extractDocumentText(*upload.file, type);
  } catch (const UnreadableDocument& unreadable) {
    return unreadableMessage(unreadable.reason(), status.language);
  }

  update(job.id, [&](KnowledgeUploadStatus& current) {
    current.status = "routing";
    current.progressPercent = percentFor(index, count, 40);
  });
  // With "faq" neither chunks nor the original are kept; with "knowledge" no questions are looked
  // for. The other two modes do both.
  const bool wantsChunks = job.mode != UploadMode::faq;
  std::vector<QuestionAnswer> pairs;
  if (job.mode != UploadMode::knowledge) {
    pairs = findQuestionAnswers(text);
    if (pairs.size() > maxFaqsPerDocument) pairs.resize(maxFaqsPerDocument);
    // A lone question in a text is no FAQ; the smart choice wants at least two.
    if (job.mode == UploadMode::smart && pairs.size() < 2) pairs.clear();
    // Templates are all that this mode yields, so finding none is a failure. In the other modes
    // the chunks are still worth storing.
    if (job.mode == UploadMode::faq && pairs.empty()) return textIn(noQuestionsText, status.language);
  }
  NewDocument document;
  document.filename = upload.name;
  document.fileType = type;
  document.fileSizeBytes = static_cast<std::int64_t>(upload.size);
  // Splitting is done before the transaction opens, so that one holds only database work.
  if (wantsChunks) document.chunks = splitIntoChunks(text, upload.name);

  update(job.id, [&](KnowledgeUploadStatus& current) {
    current.status = "processing";
    current.progressPercent = percentFor(index, count, 60);
  });
  // The original is kept under a generated name; the uploaded name is only shown.
  const auto directory = documentDirectoryFor(context_.settings.databasePath);
  // Stays empty until a copy is about to be made, which tells the error path whether there is a
  // file to remove.
  std::filesystem::path kept;
  std::size_t faqsCreated = 0;
  try {
    if (wantsChunks) {
      std::filesystem::create_directories(directory);
      std::filesystem::permissions(directory, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
      document.storedName = newId() + (type.empty() ? "" : "." + type);
      kept = directory / document.storedName;
      // Copied ahead of the transaction, so a committed document does not name a file that was
      // never written. If the transaction fails, the copy is removed below.
      std::filesystem::copy_file(*upload.file, kept);
    }
    // The document and its templates share one transaction, so a failure in a later template does
    // not leave half of the file's results behind.
    context_.database.transaction([&](Connection& connection) {
      if (wantsChunks) storeDocument(connection, identity, document, context_.clock());
      for (const auto& pair : pairs) {
        // A question that already has a template is passed over and not counted, so the FAQ count
        // can be lower than the number of pairs found.
        if (hasFaqQuestion(connection, identity, pair.question)) continue;
        createFaq(connection, identity, {pair.question, pair.answer, std::nullopt, {}, true, "document"},
                  context_.clock());
        ++faqsCreated;
      }
    });
  } catch (const Stopped&) {
    throw;
  } catch (const std::exception&) {
    std::error_code ignored;
    if (!kept.empty()) std::filesystem::remove(kept, ignored);
    return textIn(storeFailedText, status.language);
  }
  // The totals grow only after the transaction has succeeded; a failed file returns earlier and
  // adds nothing.
  update(job.id, [&](KnowledgeUploadStatus& current) {
    current.progressPercent = percentFor(index, count, 100);
    current.faqCount += faqsCreated;
    if (wantsChunks) {
      current.totalChunks += document.chunks.size();
      ++current.documentCount;
    }
  });
  return std::nullopt;
}

void KnowledgeUploadJobs::run(const Job& job) {
  KnowledgeUploadStatus status;
  // Uses update() to read: the change only copies the entry out. The copy is not refreshed later,
  // which is enough because storeFile() takes just the ids and the language from it.
  update(job.id, [&](KnowledgeUploadStatus& current) { status = current; });
  std::vector<std::string> errors;
  std::string firstError;
  for (std::size_t index = 0; index < job.files.size(); ++index) {
    if (auto error = storeFile(job, status, index)) {
      if (firstError.empty()) firstError = *error;
      errors.push_back(job.files[index].name + ": " + *error);
    }
  }
  // Failed means that no file was stored: two errors among three files still end as "completed",
  // with both listed. A job has at least one file, since the upload handler refuses an empty list.
  const bool nothingStored = errors.size() == job.files.size();
  update(job.id, [&](KnowledgeUploadStatus& current) {
    current.errors = errors;
    current.progressPercent = 100;
    if (nothingStored) {
      current.status = "failed";
      // With one file the bare reason is enough; with several, the first entry also says which
      // file it concerns.
      current.error = job.files.size() == 1 ? firstError : errors.front();
    } else {
      current.status = "completed";
    }
  });
}

}  // namespace norva::knowledge
