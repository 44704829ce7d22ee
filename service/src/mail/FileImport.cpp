/*
 * Streams mail files into a mailbox in bounded batches. Paths are checked first, then each is read
 * message by message into a shared batch that goes to one importer whenever it is full. After the
 * last path the remainder is stored, the importer is finished, and reply drafts are prepared.
 * Progress is reported along the way through one state object.
 */
#include "mail/FileImport.h"

#include "drafts/PreparedDrafts.h"

#include "db/Database.h"
#include "mail/MailFiles.h"

namespace norva::mail {

namespace {

// A batch is stored when it holds this many messages or bytes, whichever comes first: enough
// to make each transaction worth it, little enough that a file of large attachments stays small
// in memory.
constexpr std::size_t batchMessages = 500;
// The limit is tested after a message joins the batch, so a batch can exceed 32 MiB by up to its
// last message.
constexpr std::size_t batchBytes = 32 * 1024 * 1024;

std::size_t bytesOf(const MailMessage& message) {
  std::size_t size = message.body_text.size() + message.body_html.size();
  for (const auto& attachment : message.attachments) size += attachment.bytes.size();
  return size;
}

}  // namespace

MailboxImport mailboxForImport(Connection& connection, const std::string& tenantId, const std::string& userId) {
  // The comparison is 1 for Outlook and 0 otherwise, so descending order puts an Outlook
  // connection first; among equals the earliest connected wins.
  auto connected = connection.query(
      "SELECT integration_type, email FROM integrations WHERE tenant_id = ? AND user_id = ? "
      "ORDER BY integration_type = 'outlook' DESC, connected_at LIMIT 1");
  if (connected.bind(tenantId).bind(userId).step()) {
    return {tenantId, userId, connected.text(0), connected.text(1)};
  }
  auto account = connection.query("SELECT email FROM users WHERE id = ? AND tenant_id = ?");
  if (!account.bind(userId).bind(tenantId).step()) throw std::invalid_argument("no such account");
  return {tenantId, userId, "outlook", account.text(0)};
}

FileImportResult importMailFiles(Database& database, TimePoint now, const MailboxImport& mailbox,
                                 const std::vector<std::filesystem::path>& paths,
                                 const FileImportProgressCallback& progress) {
  for (const auto& path : paths) mailFileKind(path);  // a wrong path fails before anything is stored
  MailboxImporter importer(database, now, mailbox);
  FileImportResult result;
  FileImportProgress state;
  std::vector<MailMessage> batch;
  std::size_t pendingBytes = 0;
  // Count and bytes must be reset together, or the next batch would be stored too early.
  const auto flush = [&] {
    importer.add(batch);
    batch.clear();
    pendingBytes = 0;
  };
  for (std::size_t index = 0; index < paths.size(); ++index) {
    const auto& path = paths[index];
    state.pathIndex = index;
    const auto counts = readMailFiles(path, now, [&](MailMessage&& message, const MailFilePosition& position) {
      // Measured before the move below, which hands the message's contents to the batch.
      pendingBytes += bytesOf(message);
      batch.push_back(std::move(message));
      if (batch.size() >= batchMessages || pendingBytes >= batchBytes) flush();
      ++state.messagesRead;
      state.bytesRead = position.bytesRead;
      state.bytesTotal = position.bytesTotal;
      if (progress) progress(state);
    });
    result.unreadable += counts.unreadable;
  }
  // Stores what the last path left below both limits. Batches may span paths, so this happens
  // once, after the loop.
  if (!batch.empty()) flush();
  // Announced before finish, so the caller can show the grouping phase while that call runs.
  state.threading = true;
  if (progress) progress(state);
  result.import = importer.finish();
  drafts::prepareReplyDrafts(database, now, {mailbox.tenantId, mailbox.userId, {}});
  return result;
}

}  // namespace norva::mail
