#include "mail/MailImport.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "assistant/classifier.h"
#include "assistant/html_text.h"
#include "assistant/text_tools.h"
#include "assistant/threads.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Database.h"
#include "mail/MailFolders.h"
#include "mail/Timestamps.h"

namespace norva::mail {

namespace {

constexpr std::size_t batchSize = 200;

// The demo owner files by hand some of the mail she archives; these become her custom folders.
const std::string invoicesFolder = "Regnskab";
const std::string newslettersFolder = "Nyhedsbreve";

std::string folderNameOf(const MailMessage& message, const std::string& direction) {
  if (message.folder == "archive") {
    if (message.kind == demo::DemoKind::invoice) return invoicesFolder;
    if (message.kind == demo::DemoKind::newsletter) return newslettersFolder;
  }
  if (message.folder.empty()) return direction == "outgoing" ? "sent" : "inbox";
  // Mail the owner wrote is sent mail wherever the file kept it.
  if (message.folder == "inbox" && direction == "outgoing") return "sent";
  return message.folder;
}

std::string formatAddress(const demo::MailAddress& address) {
  return address.name.empty() ? address.email : address.name + " <" + address.email + ">";
}

nlohmann::json addressList(const std::vector<demo::MailAddress>& addresses) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& address : addresses) list.push_back({{"name", address.name}, {"email", address.email}});
  return list;
}

assistant::EmailText emailTextOf(const MailMessage& message, const std::string& mailboxEmail) {
  assistant::EmailText email;
  email.subject = message.subject;
  email.from_name = message.from.name;
  email.from_email = message.from.email;
  for (const auto& address : message.to) email.to.push_back(formatAddress(address));
  for (const auto& address : message.cc) email.cc.push_back(formatAddress(address));
  email.body_text = message.body_text;
  email.body_html = message.body_html;
  email.headers = message.headers;
  for (const auto& attachment : message.attachments) email.attachment_names.push_back(attachment.filename);
  email.user_email = mailboxEmail;
  email.direction = message.direction;
  return email;
}

std::string directionOf(const MailMessage& message, const std::string& mailboxEmail) {
  if (!message.direction.empty()) return message.direction;
  return assistant::toLower(message.from.email) == assistant::toLower(mailboxEmail) ? "outgoing" : "incoming";
}

struct ThreadFacts {
  std::string threadId;
  int threadCount = 1;
  std::string lastDirection;
  bool isReplied = false;

  bool operator==(const ThreadFacts& other) const = default;
};

// A message as the thread grouping and the reply check see it, stored or new: `facts` as the
// grouping has them, `written` as the row has them.
struct ThreadEntry {
  assistant::ThreadMessage message;
  std::int64_t seq = 0;
  ThreadFacts facts;
  ThreadFacts written;
};

struct NewMessage {
  const MailMessage* source = nullptr;
  std::string id;
  std::string direction;
  assistant::Classification classification;
  std::size_t entry = 0;  // index into the thread entries
};

std::vector<ThreadEntry> loadStored(Connection& connection, const MailboxImport& mailbox) {
  auto rows = connection.query(
      "SELECT seq, id, internet_message_id, in_reply_to, subject, from_email, to_json, cc_json, "
      "received_at, direction, thread_id, thread_count, last_message_direction, is_replied, "
      "provider, provider_message_id FROM emails WHERE user_id = ? AND tenant_id = ?");
  rows.bind(mailbox.userId).bind(mailbox.tenantId);
  std::vector<ThreadEntry> entries;
  while (rows.step()) {
    ThreadEntry entry;
    entry.seq = rows.integer(0);
    entry.message.id = rows.text(1);
    entry.message.message_id = rows.text(2);
    entry.message.in_reply_to = rows.text(3);
    entry.message.subject = rows.text(4);
    entry.message.from_email = rows.text(5);
    for (const int column : {6, 7}) {
      for (const auto& address : nlohmann::json::parse(rows.text(column))) {
        entry.message.recipients.push_back(address.value("email", ""));
      }
    }
    entry.message.received_at = parseIsoTime(rows.text(8)).value_or(TimePoint{});
    entry.message.direction = rows.text(9);
    entry.facts.threadId = rows.optionalText(10).value_or("");
    entry.facts.threadCount = static_cast<int>(rows.integer(11));
    entry.facts.lastDirection = rows.text(12);
    entry.facts.isReplied = rows.boolean(13);
    entry.written = entry.facts;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::set<std::string> loadKeys(Connection& connection, const MailboxImport& mailbox, const char* sql) {
  auto rows = connection.query(sql);
  rows.bind(mailbox.userId).bind(mailbox.provider);
  std::set<std::string> keys;
  while (rows.step()) keys.insert(rows.text(0));
  return keys;
}

std::string senderSortKey(const demo::MailAddress& from) {
  return assistant::toLower(assistant::trim(from.name.empty() ? from.email : from.name));
}

std::int64_t insertMessage(Connection& connection, const MailboxImport& mailbox, const NewMessage& message,
                           const ThreadFacts& thread, const std::string& folder, const std::string& now) {
  const auto& source = *message.source;
  const auto& result = message.classification;
  nlohmann::json headers = nlohmann::json::array();
  for (const auto& [name, value] : source.headers) headers.push_back({name, value});
  connection
      .query(
          "INSERT INTO emails (id, tenant_id, user_id, provider, provider_message_id, "
          "internet_message_id, in_reply_to, folder, subject, from_name, from_email, sender_sort, "
          "to_json, cc_json, body_text, body_html, snippet, received_at, sent_at, direction, "
          "is_read, is_replied, has_attachments, language, category, summary, summaries, labels, "
          "priority_level, priority_score, needs_response, thread_id, thread_count, "
          "last_message_direction, headers, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(message.id)
      .bind(mailbox.tenantId)
      .bind(mailbox.userId)
      .bind(mailbox.provider)
      .bind(source.provider_message_id)
      .bind(source.internet_message_id)
      .bind(source.in_reply_to)
      .bind(folder)
      .bind(source.subject)
      .bind(source.from.name)
      .bind(source.from.email)
      .bind(senderSortKey(source.from))
      .bind(addressList(source.to).dump())
      .bind(addressList(source.cc).dump())
      .bind(source.body_text)
      .bind(source.body_html)
      .bind(source.snippet)
      .bind(formatIsoTime(source.received_at))
      .bind(formatIsoTime(source.sent_at))
      .bind(message.direction)
      .bind(source.is_read || message.direction == "outgoing")
      .bind(thread.isReplied)
      .bind(source.hasAttachments())
      .bind(result.language)
      .bind(result.category)
      .bind(result.summary)
      .bind(nlohmann::json(result.summaries).dump())
      .bind(nlohmann::json(result.labels).dump())
      .bind(result.priority_level)
      .bind(result.priority_score)
      .bind(result.needs_response)
      .bind(thread.threadId)
      .bind(thread.threadCount)
      .bind(thread.lastDirection)
      .bind(headers.dump())
      .bind(now)
      .bind(now)
      .run();
  auto seqRow = connection.query("SELECT seq FROM emails WHERE id = ?");
  seqRow.bind(message.id).step();
  const auto seq = seqRow.integer(0);

  for (const auto& label : result.labels) {
    connection.query("INSERT OR IGNORE INTO email_labels (email_seq, user_id, label) VALUES (?, ?, ?)")
        .bind(seq)
        .bind(mailbox.userId)
        .bind(label)
        .run();
  }
  int position = 0;
  for (const auto& attachment : source.attachments) {
    connection
        .query(
            "INSERT INTO email_attachments (id, email_seq, tenant_id, user_id, position, filename, "
            "content_type, size, content) VALUES (?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS BLOB))")
        .bind(newId())
        .bind(seq)
        .bind(mailbox.tenantId)
        .bind(mailbox.userId)
        .bind(position++)
        .bind(attachment.filename)
        .bind(attachment.content_type)
        .bind(static_cast<std::int64_t>(attachment.bytes.size()))
        .bind(attachment.bytes)
        .run();
  }
  const std::string body =
      source.body_text.empty() ? assistant::htmlToText(source.body_html) : source.body_text;
  connection.query("INSERT INTO email_search (rowid, subject, sender, summary, body) VALUES (?, ?, ?, ?, ?)")
      .bind(seq)
      .bind(source.subject)
      .bind(source.from.name + " " + source.from.email)
      .bind(result.summary)
      .bind(body)
      .run();
  return seq;
}

// Thread id, count and last direction from the grouping; an incoming message counts as replied
// once the owner wrote in its thread after it (a flag set by sending is never taken back).
void assignConversations(std::vector<ThreadEntry>& entries, const std::string& mailboxEmail) {
  std::vector<assistant::ThreadMessage> messages;
  messages.reserve(entries.size());
  for (const auto& entry : entries) messages.push_back(entry.message);
  const auto assignments = assistant::assignThreads(messages, mailboxEmail);
  std::unordered_map<std::string, TimePoint> lastOutgoing;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (entries[index].message.direction != "outgoing") continue;
    auto& latest = lastOutgoing[assignments[index].thread_id];
    latest = std::max(latest, entries[index].message.received_at);
  }
  for (std::size_t index = 0; index < entries.size(); ++index) {
    auto& entry = entries[index];
    const auto& assignment = assignments[index];
    entry.facts.threadId = assignment.thread_id;
    entry.facts.threadCount = assignment.thread_count;
    entry.facts.lastDirection = assignment.last_message_direction;
    if (entry.message.direction != "outgoing") {
      const auto found = lastOutgoing.find(assignment.thread_id);
      if (found != lastOutgoing.end() && found->second > entry.message.received_at) entry.facts.isReplied = true;
    }
  }
}

}  // namespace

const char* phaseName(ImportPhase phase) {
  switch (phase) {
    case ImportPhase::classifying:
      return "classifying";
    case ImportPhase::storing:
      return "storing";
    case ImportPhase::threading:
      return "threading";
    case ImportPhase::done:
      return "done";
  }
  return "done";
}

struct MailboxImporter::State {
  Database& database;
  MailboxImport mailbox;
  std::string stamp;
  ImportResult result;
  std::vector<ThreadEntry> entries;
  std::set<std::string> known;
  std::set<std::string> deleted;
  std::unordered_set<std::string> seen;
};

MailboxImporter::MailboxImporter(Database& database, TimePoint now, MailboxImport mailbox)
    : state_(std::make_unique<State>(State{database, std::move(mailbox), formatIsoTime(now), {}, {}, {}, {}, {}})) {
  auto& state = *state_;
  state.database.read([&](Connection& connection) {
    state.entries = loadStored(connection, state.mailbox);
    state.known = loadKeys(connection, state.mailbox,
                           "SELECT provider_message_id FROM emails WHERE user_id = ? AND provider = ?");
    state.deleted = loadKeys(connection, state.mailbox,
                             "SELECT provider_message_id FROM email_tombstones WHERE user_id = ? AND provider = ?");
  });
}

MailboxImporter::~MailboxImporter() = default;

void MailboxImporter::add(const std::vector<MailMessage>& messages, const ImportProgressCallback& progress) {
  auto& state = *state_;
  const auto report = [&](ImportPhase phase, std::size_t done, std::size_t total) {
    if (progress) progress({phase, done, total});
  };
  state.result.analyzed += messages.size();

  // Classifying: the CPU work, outside any transaction.
  std::vector<NewMessage> fresh;
  std::set<std::string> customFolders;
  for (std::size_t index = 0; index < messages.size(); ++index) {
    const auto& source = messages[index];
    const auto direction = directionOf(source, state.mailbox.mailboxEmail);
    if (direction == "outgoing") ++state.result.sent;
    if (state.deleted.count(source.provider_message_id) != 0) {
      ++state.result.skipped;
    } else if (state.known.count(source.provider_message_id) != 0 ||
               !state.seen.insert(source.provider_message_id).second) {
      ++state.result.existing;
    } else {
      NewMessage message;
      message.source = &source;
      message.id = newId();
      message.direction = direction;
      message.classification = assistant::classifyEmail(emailTextOf(source, state.mailbox.mailboxEmail));
      const auto folder = folderNameOf(source, direction);
      if (!isSystemFolderType(folder)) customFolders.insert(folder);
      ThreadEntry entry;
      entry.message = {message.id,        source.internet_message_id, source.in_reply_to, source.subject,
                       source.from.email, {},                         source.received_at, direction};
      for (const auto* list : {&source.to, &source.cc}) {
        for (const auto& address : *list) entry.message.recipients.push_back(address.email);
      }
      // Alone until finish() groups it; a reader meanwhile sees a thread of one.
      entry.facts = {assistant::assignThreads({entry.message}, state.mailbox.mailboxEmail)[0].thread_id, 1,
                     direction == "outgoing" ? "outgoing" : "incoming", false};
      entry.written = entry.facts;
      message.entry = state.entries.size();
      state.entries.push_back(std::move(entry));
      fresh.push_back(std::move(message));
    }
    report(ImportPhase::classifying, index + 1, messages.size());
  }
  state.result.created += fresh.size();

  // Storing in batches; each batch is one transaction.
  const auto folders = state.database.transaction([&](Connection& connection) {
    return ensureFolders(connection, state.mailbox.tenantId, state.mailbox.userId, state.mailbox.provider,
                         {customFolders.begin(), customFolders.end()});
  });
  report(ImportPhase::storing, 0, fresh.size());
  for (std::size_t start = 0; start < fresh.size(); start += batchSize) {
    const std::size_t end = std::min(fresh.size(), start + batchSize);
    state.database.transaction([&](Connection& connection) {
      for (std::size_t index = start; index < end; ++index) {
        const auto& message = fresh[index];
        auto& entry = state.entries[message.entry];
        entry.seq = insertMessage(connection, state.mailbox, message, entry.written,
                                  folders.at(folderNameOf(*message.source, message.direction)), state.stamp);
        state.result.attachments += message.source->attachments.size();
      }
    });
    report(ImportPhase::storing, end, fresh.size());
  }
}

ImportResult MailboxImporter::finish(const ImportProgressCallback& progress) {
  auto& state = *state_;
  const auto report = [&](ImportPhase phase, std::size_t done, std::size_t total) {
    if (progress) progress({phase, done, total});
  };
  // Grouping the stored and the new messages together, so a new reply joins an old thread.
  assignConversations(state.entries, state.mailbox.mailboxEmail);
  std::vector<std::size_t> changed;
  for (std::size_t index = 0; index < state.entries.size(); ++index) {
    if (!(state.entries[index].facts == state.entries[index].written)) changed.push_back(index);
  }
  report(ImportPhase::threading, 0, changed.size());
  for (std::size_t start = 0; start < changed.size(); start += batchSize * 10) {
    const std::size_t end = std::min(changed.size(), start + batchSize * 10);
    state.database.transaction([&](Connection& connection) {
      for (std::size_t position = start; position < end; ++position) {
        auto& entry = state.entries[changed[position]];
        connection
            .query(
                "UPDATE emails SET thread_id = ?, thread_count = ?, last_message_direction = ?, "
                "is_replied = MAX(is_replied, ?), updated_at = ? WHERE seq = ?")
            .bind(entry.facts.threadId)
            .bind(entry.facts.threadCount)
            .bind(entry.facts.lastDirection)
            .bind(entry.facts.isReplied)
            .bind(state.stamp)
            .bind(entry.seq)
            .run();
        entry.written = entry.facts;
      }
    });
    report(ImportPhase::threading, end, changed.size());
  }
  if (changed.empty()) report(ImportPhase::threading, 0, 0);

  std::map<std::string, int> threadSizes;
  for (const auto& entry : state.entries) threadSizes[entry.facts.threadId] = entry.facts.threadCount;
  state.result.conversations = static_cast<std::size_t>(
      std::count_if(threadSizes.begin(), threadSizes.end(), [](const auto& size) { return size.second > 1; }));
  report(ImportPhase::done, state.result.analyzed, state.result.analyzed);
  return state.result;
}

ImportResult importMailbox(Database& database, TimePoint now, const MailboxImport& mailbox,
                           const std::vector<MailMessage>& messages, const ImportProgressCallback& progress) {
  MailboxImporter importer(database, now, mailbox);
  importer.add(messages, progress);
  return importer.finish(progress);
}

}  // namespace norva::mail
