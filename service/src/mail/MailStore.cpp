/*
 * Reads and changes stored messages through SQL on the connection passed in, keeping no state of
 * its own. Lookups by message id match user and tenant in the same statement, so a foreign id
 * simply finds no row and comes back as none or false. Single messages and conversations are
 * shaped by readEmail(), with the prepared draft merged into the single view; the lists build
 * their JSON directly from the columns. Removal takes two calls: the first moves a message to the
 * trash, the second deletes the row and leaves a tombstone.
 */
#include "mail/MailStore.h"

#include "core/Time.h"
#include "db/Connection.h"
#include "mail/EmailRecords.h"
#include "mail/ThreadSummary.h"

namespace norva::mail {

namespace {

// The labels the inbox hides by default; showing "only" them makes no sense, so they are no tags.
bool isJunkLabel(const std::string& label) {
  // Compared exactly, including case, so the names must match the stored labels letter for letter.
  return label == "Marketing" || label == "Newsletter" || label == "Spam" || label == "Phishing";
}

// The statement passed in must have its four placeholders in this order: time, id, user, tenant.
// The result tells whether a row matched, not whether a value differed, so marking a read message
// as read again still returns true.
bool updateOwn(Connection& connection, const char* sql, const Identity& identity, const std::string& id,
               TimePoint now) {
  connection.query(sql).bind(formatIsoTime(now)).bind(id).bind(identity.userId).bind(identity.tenantId).run();
  return connection.changes() > 0;
}

}  // namespace

std::optional<nlohmann::json> MailStore::email(Connection& connection, const Identity& identity,
                                               const std::string& id, const std::string& language) {
  auto row = connection.query(std::string("SELECT ") + emailDetailColumns +
                              " FROM emails e WHERE e.id = ? AND e.user_id = ? AND e.tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  auto email = readEmail(row, EmailShape::detail, language);
  // The message is found and checked first. When a waiting draft exists, it replaces whatever
  // readEmail() put under "draft" and "has_draft"; otherwise those fields stay as they were read.
  if (auto draft = preparedDraft(connection, identity, id)) {
    email["draft"] = std::move(*draft);
    email["has_draft"] = true;
  }
  return email;
}

std::optional<nlohmann::json> MailStore::preparedDraft(Connection& connection, const Identity& identity,
                                                       const std::string& emailId) {
  // Ownership is checked through the joined message, as the draft is reached by its email_seq. The
  // rowid decides between drafts created at the same time, so the later insert wins.
  auto row = connection.query(
      "SELECT d.id, d.reply_text, d.metadata FROM email_drafts d JOIN emails e ON e.seq = d.email_seq "
      "WHERE e.id = ? AND e.user_id = ? AND e.tenant_id = ? AND d.status = 'draft' "
      "ORDER BY d.created_at DESC, d.rowid DESC LIMIT 1");
  if (!row.bind(emailId).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  // With exceptions switched off, malformed metadata gives a discarded value that is not an
  // object. All flags then become false and the template id null, and the draft text is still
  // returned.
  const auto stored = nlohmann::json::parse(row.text(2), nullptr, false);
  // The type is tested before get<bool>(), which throws on other types. A missing name, a null or
  // the string "true" therefore counts as false.
  const auto flag = [&](const char* name) {
    return stored.is_object() && stored.contains(name) && stored[name].is_boolean() && stored[name].get<bool>();
  };
  nlohmann::json templateId = nullptr;
  if (stored.is_object() && stored.contains("faq_template_id") && stored["faq_template_id"].is_string()) {
    templateId = stored["faq_template_id"];
  }
  return nlohmann::json{{"id", row.text(0)},
                        {"text", row.text(1)},
                        {"metadata",
                         {{"faq_tool_used", flag("faq_tool_used")},
                          {"calendar_tool_used", flag("calendar_tool_used")},
                          {"knowledge_tool_used", flag("knowledge_tool_used")},
                          {"website_tool_used", flag("website_tool_used")},
                          {"faq_template_id", templateId}}}};
}

std::optional<nlohmann::json> MailStore::thread(Connection& connection, const Identity& identity,
                                                const std::string& id, const std::string& language) {
  auto row = connection.query(std::string("SELECT ") + emailDetailColumns +
                              " FROM emails e WHERE e.id = ? AND e.user_id = ? AND e.tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  // Reads by position: thread_id has to remain the second column of emailDetailColumns.
  const auto threadId = row.optionalText(1);
  nlohmann::json messages = nlohmann::json::array();
  // A message without a thread id is a conversation of one, and the row already read is enough for
  // it.
  if (!threadId) {
    messages.push_back(readEmail(row, EmailShape::detail, language));
  } else {
    // The extra id test keeps the requested message in the result even when it lies in the trash.
    // The order is ascending, with seq settling equal times, so the summary is given the messages
    // oldest first.
    auto rows = connection.query(std::string("SELECT ") + emailDetailColumns +
                                 " FROM emails e WHERE e.user_id = ? AND e.tenant_id = ? AND e.thread_id = ? "
                                 "AND (e.folder != 'trash' OR e.id = ?) ORDER BY e.received_at, e.seq");
    rows.bind(identity.userId).bind(identity.tenantId).bind(*threadId).bind(id);
    while (rows.step()) messages.push_back(readEmail(rows, EmailShape::detail, language));
  }
  // Must be made before the result is built, because `messages` is moved into it there.
  const auto summary = summariseThread(messages, language);
  return nlohmann::json{{"thread_id", threadId ? nlohmann::json(*threadId) : nlohmann::json(nullptr)},
                        {"messages", std::move(messages)},
                        {"thread_summary", summary}};
}

nlohmann::json MailStore::labels(Connection& connection, const Identity& identity) {
  // Counts messages per label, the most used first and equal counts by name. Trashed mail is left
  // out, so a label found only there does not appear.
  auto rows = connection.query(
      "SELECT l.label, COUNT(*) FROM email_labels l JOIN emails e ON e.seq = l.email_seq "
      "WHERE l.user_id = ? AND e.tenant_id = ? AND e.folder != 'trash' "
      "GROUP BY l.label ORDER BY COUNT(*) DESC, l.label");
  rows.bind(identity.userId).bind(identity.tenantId);
  nlohmann::json labels = nlohmann::json::array();
  nlohmann::json tags = nlohmann::json::array();
  while (rows.step()) {
    const auto label = rows.text(0);
    labels.push_back({{"label", label}, {"count", rows.integer(1)}});
    // Tags keep the order of the counts. With Invoice on 3 messages and Newsletter on 2, labels
    // holds both and tags only Invoice.
    if (!isJunkLabel(label)) tags.push_back(label);
  }
  return {{"labels", std::move(labels)}, {"tags", std::move(tags)}};
}

nlohmann::json MailStore::folderEmails(Connection& connection, const Identity& identity,
                                       const std::string& storedFolder, const std::string& provider,
                                       std::int64_t maxResults) {
  // The folder is matched as stored and nothing is excluded, so asking for the trash lists the
  // trash. The provider is bound twice: once for the test that can switch the filter off, once for
  // the comparison itself.
  auto rows = connection.query(
      "SELECT id, subject, from_email, from_name, received_at, is_read, provider, snippet FROM emails "
      "WHERE user_id = ? AND tenant_id = ? AND folder = ? AND (? = '' OR provider = ?) "
      "ORDER BY received_at DESC, seq DESC LIMIT ?");
  rows.bind(identity.userId)
      .bind(identity.tenantId)
      .bind(storedFolder)
      .bind(provider)
      .bind(provider)
      .bind(maxResults);
  nlohmann::json results = nlohmann::json::array();
  while (rows.step()) {
    results.push_back({{"id", rows.text(0)},
                       {"subject", rows.text(1)},
                       {"from", rows.text(2)},
                       {"from_name", rows.text(3)},
                       {"received_at", rows.text(4)},
                       {"is_read", rows.boolean(5)},
                       {"provider", rows.text(6)},
                       {"snippet", rows.text(7)}});
  }
  return results;
}

bool MailStore::markRead(Connection& connection, const Identity& identity, const std::string& id, TimePoint now) {
  return updateOwn(connection,
                   "UPDATE emails SET is_read = 1, updated_at = ? WHERE id = ? AND user_id = ? AND tenant_id = ?",
                   identity, id, now);
}

// Sets the folder whatever it was before, so archiving a message that is in the trash takes it out
// again.
bool MailStore::archive(Connection& connection, const Identity& identity, const std::string& id, TimePoint now) {
  return updateOwn(connection,
                   "UPDATE emails SET folder = 'archive', updated_at = ? WHERE id = ? AND user_id = ? AND "
                   "tenant_id = ?",
                   identity, id, now);
}

// Returns "trash" or "deleted" to tell the caller which of the two steps happened, and none when
// the message is not the caller's.
std::optional<std::string> MailStore::remove(Connection& connection, const Identity& identity,
                                             const std::string& id, TimePoint now) {
  auto row = connection.query(
      "SELECT seq, folder, provider, provider_message_id FROM emails WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  // Both branches address the row by seq alone; that is enough because the select above has
  // already checked user and tenant.
  const auto seq = row.integer(0);
  if (row.text(1) != "trash") {
    connection.query("UPDATE emails SET folder = 'trash', updated_at = ? WHERE seq = ?")
        .bind(formatIsoTime(now))
        .bind(seq)
        .run();
    return "trash";
  }
  // The tombstone is keyed by the provider's own message id, since the local id disappears with
  // the row. OR IGNORE lets the deletion go on when the same tombstone already exists.
  connection
      .query("INSERT OR IGNORE INTO email_tombstones (user_id, provider, provider_message_id) VALUES (?, ?, ?)")
      .bind(identity.userId)
      .bind(row.text(2))
      .bind(row.text(3))
      .run();
  connection.query("DELETE FROM emails WHERE seq = ?").bind(seq).run();
  return "deleted";
}

std::optional<nlohmann::json> MailStore::attachments(Connection& connection, const Identity& identity,
                                                     const std::string& emailId) {
  // Looked up separately so that the two empty cases differ: a message that is not the caller's
  // gives none, while an own message without attachments gives an empty array.
  auto owner = connection.query("SELECT seq FROM emails WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!owner.bind(emailId).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  auto rows = connection.query(
      "SELECT id, filename, size, content_type FROM email_attachments WHERE email_seq = ? ORDER BY position");
  rows.bind(owner.integer(0));
  nlohmann::json list = nlohmann::json::array();
  while (rows.step()) {
    list.push_back(
        {{"id", rows.text(0)}, {"filename", rows.text(1)}, {"size", rows.integer(2)}, {"content_type", rows.text(3)}});
  }
  return list;
}

std::optional<MailStore::AttachmentFile> MailStore::attachmentFile(Connection& connection, const Identity& identity,
                                                                   const std::string& emailId,
                                                                   const std::string& attachmentId) {
  // Attachment, message, user and tenant must all fit together, so a valid attachment id paired
  // with a different message finds nothing.
  auto row = connection.query(
      "SELECT a.filename, a.content_type, a.content FROM email_attachments a JOIN emails e ON e.seq = a.email_seq "
      "WHERE a.id = ? AND e.id = ? AND e.user_id = ? AND e.tenant_id = ?");
  if (!row.bind(attachmentId).bind(emailId).bind(identity.userId).bind(identity.tenantId).step()) {
    return std::nullopt;
  }
  return AttachmentFile{row.text(0), row.text(1), row.text(2)};
}

}  // namespace norva::mail
