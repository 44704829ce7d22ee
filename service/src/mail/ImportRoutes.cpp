/*
 * Takes an uploaded mail file, starts an import job for it and lets the client ask how far it is.
 * The upload route checks the saved file, hands it to the jobs object and answers at once with the
 * job's first status. The status route looks the job up by its id and returns the same JSON shape.
 */
#include "mail/ImportRoutes.h"

#include <algorithm>
#include <memory>

#include "core/ServiceContext.h"
#include "http/HttpError.h"
#include "http/Router.h"
#include "mail/MailImportJobs.h"

namespace norva::mail {

namespace {

// What the client showed as the file's name: shown back, never used as a path.
std::string displayName(const std::string& uploaded) {
  // Keeps what follows the last slash or backslash: "C:\mail\inbox.mbox" becomes "inbox.mbox". A
  // name without either is kept from its start.
  auto name = uploaded.substr(uploaded.find_last_of("/\\") == std::string::npos ? 0 : uploaded.find_last_of("/\\") + 1);
  std::string clean;
  for (const unsigned char c : name) {
    if (c >= 0x20 && c != 0x7f) clean.push_back(static_cast<char>(c));
  }
  if (clean.size() > 200) clean.resize(200);
  // A trial run: dump throws on text that is not valid UTF-8, which would otherwise break each
  // status reply carrying this name.
  nlohmann::json check = clean;
  try {
    static_cast<void>(check.dump());
  } catch (const nlohmann::json::exception&) {
    return "mail";
  }
  return clean.empty() ? "mail" : clean;
}

// Reading fills 0 to 95, threading shows 97, and only a completed job shows 100. With 50 of 200
// bytes read, 95 * 50 / 200 gives 23. A total of zero returns early to avoid dividing by it, and
// the minimum holds the value at 95 if more bytes are reported than expected.
int percentOf(const MailImportStatus& status) {
  if (status.status == "completed") return 100;
  if (status.status == "threading") return 97;
  if (status.bytesTotal == 0) return 0;
  return static_cast<int>(95 * std::min<std::uint64_t>(status.bytesRead, status.bytesTotal) / status.bytesTotal);
}

nlohmann::json statusJson(const MailImportStatus& status) {
  nlohmann::json json{{"id", status.id},
                      {"status", status.status},
                      {"file_name", status.fileName},
                      {"progress_percent", percentOf(status)},
                      {"messages_read", status.messagesRead},
                      {"bytes_read", status.bytesRead},
                      {"bytes_total", status.bytesTotal},
                      {"emails_created", status.created},
                      {"emails_existing", status.existing},
                      {"emails_unreadable", status.unreadable}};
  if (!status.error.empty()) json["error"] = status.error;
  return json;
}

Reply handleImport(MailImportJobs& jobs, Request& request) {
  const auto& files = request.files();
  // The part must be named "file" and have been saved to disk, because the job receives the saved
  // file and not its bytes.
  const auto file = std::find_if(files.begin(), files.end(),
                                 [](const UploadedFile& part) { return part.field == "file" && part.savedFile; });
  if (file == files.end()) throw invalidField("Choose a mail file to import");
  if (file->size == 0) throw invalidField("The file is empty");
  const auto status = jobs.start(request.identity(), file->savedFile, displayName(file->fileName), file->size);
  return Reply::json(statusJson(status), 202);
}

Reply handleStatus(const MailImportJobs& jobs, Request& request) {
  const auto status = jobs.find(request.identity(), request.parameter("id"));
  if (!status) throw notFound("Import not found");
  return Reply::json(statusJson(*status));
}

}  // namespace

void registerMailImportRoutes(Router& router, ServiceContext& context) {
  // Both handlers share this object, so an id given out by the upload route can be found by the
  // status route. It lives as long as either handler does.
  auto jobs = std::make_shared<MailImportJobs>(context);
  router.post("/emails/import", [jobs](Request& request) { return handleImport(*jobs, request); },
              {.body = BodyKind::uploadToDisk, .maxBodyBytes = context.settings.maxMailImportBytes});
  router.get("/emails/import/{id}", [jobs](Request& request) { return handleStatus(*jobs, request); });
}

}  // namespace norva::mail
