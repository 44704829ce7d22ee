/*
 * Keeps reply drafts in email_drafts and turns one into sent mail. Lookups are bound to both user
 * and tenant, so someone else's draft looks like one that does not exist. A draft waits as
 * 'draft', is 'sending' while sendDraft holds it, and ends as 'sent', or as 'deleted' through
 * addFeedback. emails.has_draft stores whether some draft still waits, so code that ends the wait
 * must update the flag too. The DraftStore methods use the connection they are handed and open no
 * transaction; sendDraft takes the Database because it sends the mail between two transactions.
 */
#include "drafts/DraftStore.h"

#include "assistant/reply_parts.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "mail/SentMail.h"

namespace norva::drafts {

namespace {

// toolFlagsOf drops a flag that is not listed here, so a new tool's flag gets through only once
// its name is added.
constexpr const char* toolFlagNames[] = {"faq_tool_used",  "calendar_tool_used",  "customer_tool_used",
                                         "deal_tool_used", "knowledge_tool_used", "website_tool_used"};

// draftJson reads these columns by position, so the order here and the indexes there change
// together. The text ends in a space for the WHERE that list and find append.
constexpr const char* draftColumns =
    "SELECT d.id, d.status, e.id, d.reply_text, d.confidence_score, d.metadata, d.created_at, d.updated_at, "
    "e.subject, e.from_email, e.from_name FROM email_drafts d JOIN emails e ON e.seq = d.email_seq ";

// to_email and to_name are the sender of the incoming message, since that is whom the reply goes
// to.
nlohmann::json draftJson(const Query& row) {
  // With exceptions off, unreadable metadata gives a discarded value instead of a throw. That is
  // no object either, so the draft still shows, with {} as its metadata.
  auto metadata = nlohmann::json::parse(row.text(5), nullptr, false);
  if (!metadata.is_object()) metadata = nlohmann::json::object();
  const auto text = row.text(3);
  return {{"id", row.text(0)},
          {"status", row.text(1)},
          {"incoming_email_id", row.text(2)},
          {"reply_text", text},
          {"content", text},
          {"confidence_score", row.real(4)},
          {"metadata", metadata},
          {"created_at", row.text(6)},
          {"updated_at", row.text(7)},
          {"subject", row.text(8)},
          {"to_email", row.text(9)},
          {"to_name", row.text(10)}};
}

// has_draft follows whether any draft still waits for the message.
void refreshHasDraft(Connection& connection, std::int64_t emailSeq) {
  // Worked out from the rows, because a message can have several drafts: with two waiting,
  // deleting one leaves the flag at 1. Call it after the insert or status change it should
  // reflect.
  connection
      .query("UPDATE emails SET has_draft = EXISTS (SELECT 1 FROM email_drafts WHERE email_seq = emails.seq "
             "AND status = 'draft') WHERE seq = ?")
      .bind(emailSeq).run();
}

// Carries what the claiming transaction read over to the sending step; emailSeq is kept for the
// has_draft refresh at the end.
struct DraftToSend {
  std::int64_t emailSeq = 0;
  mail::OutgoingMail mail;
};

}  // namespace

// Copies real booleans only: a flag given as "true" or 1 is left out, and a body that is no object
// gives {}. The contains test must come first, as operator[] on a const json may not be asked for
// a missing key.
nlohmann::json toolFlagsOf(const nlohmann::json& body) {
  nlohmann::json flags = nlohmann::json::object();
  for (const auto* name : toolFlagNames) {
    if (body.is_object() && body.contains(name) && body[name].is_boolean()) flags[name] = body[name];
  }
  if (body.is_object() && body.contains("faq_template_id") && body["faq_template_id"].is_string()) {
    flags["faq_template_id"] = body["faq_template_id"];
  }
  return flags;
}

// Adds a new row on each call, even when the message already has a waiting draft.
std::optional<std::string> DraftStore::create(Connection& connection, const Identity& identity,
                                              const std::string& emailId, const std::string& text, double confidence,
                                              const nlohmann::json& metadata, TimePoint now) {
  auto email = connection.query("SELECT seq FROM emails WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!email.bind(emailId).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  const auto seq = email.integer(0);
  const auto id = newId();
  const auto time = formatIsoTime(now);
  connection
      .query("INSERT INTO email_drafts (id, email_seq, tenant_id, user_id, status, reply_text, metadata, "
             "confidence_score, created_at, updated_at) VALUES (?, ?, ?, ?, 'draft', ?, ?, ?, ?, ?)")
      .bind(id).bind(seq).bind(identity.tenantId).bind(identity.userId).bind(text).bind(metadata.dump())
      .bind(confidence).bind(time).bind(time).run();
  refreshHasDraft(connection, seq);
  return id;
}

// Waiting drafts only; rowid settles the order of drafts with the same created_at, and at most 500
// come back.
nlohmann::json DraftStore::list(Connection& connection, const Identity& identity) {
  auto rows = connection.query(std::string(draftColumns) +
                               "WHERE d.user_id = ? AND d.tenant_id = ? AND d.status = 'draft' "
                               "ORDER BY d.created_at DESC, d.rowid DESC LIMIT 500");
  rows.bind(identity.userId).bind(identity.tenantId);
  nlohmann::json drafts = nlohmann::json::array();
  while (rows.step()) drafts.push_back(draftJson(rows));
  return drafts;
}

// Unlike list, this finds a draft in any status, so a sent or deleted one can still be read by its
// id.
std::optional<nlohmann::json> DraftStore::find(Connection& connection, const Identity& identity,
                                               const std::string& id) {
  auto row = connection.query(std::string(draftColumns) + "WHERE d.id = ? AND d.user_id = ? AND d.tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  auto draft = draftJson(row);
  draft["draft_text"] = draft["reply_text"];
  draft["body"] = draft["reply_text"];
  return draft;
}

bool DraftStore::addFeedback(Connection& connection, const Identity& identity, const std::string& id,
                             bool thumbsDown, const std::string& text, TimePoint now) {
  auto draft = connection.query(
      "SELECT email_seq, status FROM email_drafts WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!draft.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return false;
  const auto emailSeq = draft.integer(0);
  // Thumbs down on a draft that is 'sending' or 'sent' is recorded as feedback but must not change
  // its status.
  const bool waiting = draft.text(1) == "draft";
  connection
      .query("INSERT INTO draft_feedback (id, draft_id, tenant_id, user_id, thumbs_down, feedback_text, created_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(newId()).bind(id).bind(identity.tenantId).bind(identity.userId).bind(thumbsDown).bind(text)
      .bind(formatIsoTime(now)).run();
  // Thumbs down is how the review throws a draft away: it leaves the lists and the message.
  if (thumbsDown && waiting) {
    // The row stays with status 'deleted', so the feedback still has a draft to point to.
    connection.query("UPDATE email_drafts SET status = 'deleted', updated_at = ? WHERE id = ?")
        .bind(formatIsoTime(now)).bind(id).run();
    refreshHasDraft(connection, emailSeq);
  }
  return true;
}

int DraftStore::removeAll(Connection& connection, const Identity& identity, TimePoint now) {
  static_cast<void>(now);
  // The flags go first: the subquery finds the messages through the very rows the next statement
  // deletes.
  connection
      .query("UPDATE emails SET has_draft = 0 WHERE seq IN (SELECT email_seq FROM email_drafts "
             "WHERE user_id = ? AND tenant_id = ? AND status = 'draft')")
      .bind(identity.userId).bind(identity.tenantId).run();
  connection.query("DELETE FROM email_drafts WHERE user_id = ? AND tenant_id = ? AND status = 'draft'")
      .bind(identity.userId).bind(identity.tenantId).run();
  // Read straight after the DELETE, so the count is that of the drafts and not of the messages
  // updated before.
  return connection.changes();
}

// Works in three steps: claim the draft and read all it needs, send the mail outside a
// transaction, then mark it sent and clean up. The outcome starts as sent, so only the failing
// paths set it.
SendResult sendDraft(Database& database, TimePoint now, const Identity& identity, const std::string& draftId,
                     const std::vector<std::string>& attachmentIds) {
  SendResult result;
  // Claimed first (status "sending"), so two sends of one draft never send two mails.
  const auto draft = database.transaction([&](Connection& connection) -> std::optional<DraftToSend> {
    auto row = connection.query(
        "SELECT d.status, d.reply_text, e.seq, e.subject, e.from_email FROM email_drafts d "
        "JOIN emails e ON e.seq = d.email_seq WHERE d.id = ? AND d.user_id = ? AND d.tenant_id = ?");
    if (!row.bind(draftId).bind(identity.userId).bind(identity.tenantId).step()) {
      result.outcome = SendOutcome::draftNotFound;
      return std::nullopt;
    }
    // Whatever is no longer 'draft' ends here, including a draft another call has just claimed as
    // 'sending'.
    if (row.text(0) != "draft") {
      result.outcome = SendOutcome::alreadySent;
      return std::nullopt;
    }
    DraftToSend send;
    send.emailSeq = row.integer(2);
    const auto subject = row.text(3);
    // "Offer" becomes "Re: Offer"; a subject that already has a reply prefix is kept, so prefixes
    // do not pile up.
    send.mail.subject = assistant::hasReplyPrefix(subject) ? subject : "Re: " + subject;
    send.mail.to = row.text(4);
    send.mail.body = row.text(1);
    for (const auto& attachmentId : attachmentIds) {
      auto file = connection.query(
          "SELECT filename, content_type, content FROM uploaded_attachments WHERE id = ? AND user_id = ? "
          "AND tenant_id = ?");
      if (!file.bind(attachmentId).bind(identity.userId).bind(identity.tenantId).step()) {
        result.outcome = SendOutcome::attachmentNotFound;
        return std::nullopt;
      }
      demo::DemoAttachment attachment;
      attachment.filename = file.text(0);
      attachment.content_type = file.text(1);
      attachment.bytes = file.text(2);
      attachment.size = attachment.bytes.size();
      send.mail.attachments.push_back(std::move(attachment));
    }
    // The claim is the last step, so a missing attachment returns above with the draft still
    // waiting and nothing written.
    connection.query("UPDATE email_drafts SET status = 'sending', updated_at = ? WHERE id = ?")
        .bind(formatIsoTime(now)).bind(draftId).run();
    return send;
  });
  if (!draft) return result;
  try {
    result.sentEmailId = mail::sendMail(database, now, identity, draft->mail);
  } catch (...) {
    // Gives the claim back, so the draft can be sent again. The uploads are still there, because
    // they are deleted only after a successful send.
    database.transaction([&](Connection& connection) {
      connection.query("UPDATE email_drafts SET status = 'draft' WHERE id = ?").bind(draftId).run();
    });
    throw;
  }
  database.transaction([&](Connection& connection) {
    connection.query("UPDATE email_drafts SET status = 'sent', updated_at = ? WHERE id = ?")
        .bind(formatIsoTime(now)).bind(draftId).run();
    for (const auto& attachmentId : attachmentIds) {
      connection.query("DELETE FROM uploaded_attachments WHERE id = ? AND user_id = ?")
          .bind(attachmentId).bind(identity.userId).run();
    }
    // Must follow the change to 'sent'. Another waiting draft of the same message keeps the flag
    // at 1.
    refreshHasDraft(connection, draft->emailSeq);
  });
  return result;
}

}  // namespace norva::drafts
