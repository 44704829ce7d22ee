/*
 * Writes reply drafts unasked for mail that awaits an answer. prepareReplyDrafts retires outdated
 * prepared drafts, reads the candidates and the user's settings in one read, composes the replies
 * with no database work, and stores them batch by batch. A row in prepared_replies marks a message
 * as dealt with; it outlives the draft, which keeps a later run from picking the message again.
 */
#include "drafts/PreparedDrafts.h"

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assistant/email_text.h"
#include "assistant/html_text.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "drafts/ReplyWriter.h"
#include "mail/ReplyLanguage.h"
#include "styles/StyleStore.h"
#include "styles/WritingStyle.h"

namespace norva::drafts {

namespace {

// Keeps each write transaction short: 60 replies are stored as 25, 25 and 10.
constexpr std::size_t writeBatch = 25;

// The mail is moved out when its reply is composed; after that only seq may be used.
struct Candidate {
  std::int64_t seq = 0;
  IncomingMail mail;
};

// A finished reply held in memory until its batch is stored.
struct Written {
  std::int64_t seq = 0;
  std::string text;
  nlohmann::json metadata;
};

// Unanswered inbox mail labelled "To respond" that has never had a prepared draft, newest first.
std::vector<Candidate> candidates(Connection& connection, const Identity& identity, TimePoint now) {
  // A draft the user already keeps does not exclude a message here; that is checked when storing,
  // where it is up to date.
  auto rows = connection.query(
      "SELECT e.seq, e.subject, e.from_name, e.from_email, e.body_text, e.body_html, e.category FROM emails e "
      "WHERE e.user_id = ? AND e.tenant_id = ? AND e.folder = 'inbox' AND e.direction = 'incoming' "
      "AND e.is_replied = 0 AND e.received_at >= ? "
      "AND EXISTS (SELECT 1 FROM email_labels l WHERE l.email_seq = e.seq AND l.label = ?) "
      "AND NOT EXISTS (SELECT 1 FROM prepared_replies p WHERE p.email_seq = e.seq) "
      "ORDER BY e.received_at DESC, e.seq DESC LIMIT ?");
  rows.bind(identity.userId)
      .bind(identity.tenantId)
      .bind(formatIsoTime(now - std::chrono::hours(24 * preparedDraftDays)))
      .bind(assistant::kLabelToRespond)
      .bind(static_cast<std::int64_t>(maxPreparedPerArrival));
  std::vector<Candidate> found;
  while (rows.step()) {
    Candidate candidate;
    candidate.seq = rows.integer(0);
    // The values stand in the order of the SELECT list. The HTML body is converted only when the
    // message has no plain text.
    candidate.mail = {rows.text(1), rows.text(2), rows.text(3),
                      rows.text(4).empty() ? assistant::htmlToText(rows.text(5)) : rows.text(4), rows.text(6)};
    found.push_back(std::move(candidate));
  }
  return found;
}

// Uses the same keys as toolFlagsOf. The "prepared" mark is what retireAnsweredDrafts later tells
// these drafts by, so it must stay in the metadata.
nlohmann::json toolFlags(const ToolFlags& tools) {
  return {{"faq_tool_used", tools.faq},         {"calendar_tool_used", tools.calendar},
          {"customer_tool_used", false},        {"deal_tool_used", false},
          {"knowledge_tool_used", tools.knowledge}, {"website_tool_used", tools.website},
          {"faq_template_id", nullptr},         {"prepared", true}};
}

}  // namespace

void retireAnsweredDrafts(Connection& connection, const Identity& identity, TimePoint now) {
  // SQLite's json_extract gives 1 for a JSON true, hence the comparison. A draft without the mark
  // is not touched, even on an answered message.
  connection
      .query("UPDATE email_drafts SET status = 'answered', updated_at = ? WHERE user_id = ? AND tenant_id = ? "
             "AND status = 'draft' AND json_extract(metadata, '$.prepared') = 1 AND email_seq IN "
             "(SELECT seq FROM emails WHERE user_id = ? AND tenant_id = ? AND is_replied = 1 AND has_draft = 1)")
      .bind(formatIsoTime(now)).bind(identity.userId).bind(identity.tenantId).bind(identity.userId)
      .bind(identity.tenantId).run();
  // With no draft retired there is no flag to correct. Otherwise the second update clears
  // has_draft, except where a draft the user saved still waits.
  if (connection.changes() == 0) return;
  connection
      .query("UPDATE emails SET has_draft = 0 WHERE user_id = ? AND tenant_id = ? AND has_draft = 1 AND is_replied = 1 "
             "AND NOT EXISTS (SELECT 1 FROM email_drafts d WHERE d.email_seq = emails.seq AND d.status = 'draft')")
      .bind(identity.userId).bind(identity.tenantId).run();
}

std::size_t prepareReplyDrafts(Database& database, TimePoint now, const Identity& identity) {
  // Runs even when there turns out to be nothing new to write, so answered mail loses its prepared
  // draft either way.
  database.transaction([&](Connection& connection) { retireAnsweredDrafts(connection, identity, now); });
  std::vector<Candidate> found;
  std::string replyLanguage = "auto";
  std::string userName;
  nlohmann::json chosenStyle;  // null: the standard style of each reply's language
  database.read([&](Connection& connection) {
    found = candidates(connection, identity, now);
    // The settings below are needed only when there is a reply to write.
    if (found.empty()) return;
    replyLanguage = mail::replyLanguage(connection, identity);
    auto user = connection.query("SELECT name FROM users WHERE id = ? AND tenant_id = ?");
    if (user.bind(identity.userId).bind(identity.tenantId).step()) userName = user.text(0);
    // A style of the user's own wins; the standard ones are per language, so each reply takes
    // the standard style of the language it is written in.
    auto chosen = connection.query("SELECT profile_id FROM tone_profile_choices WHERE user_id = ? AND tenant_id = ?");
    // rfind with position 0 tests for a prefix. No choice, or an id starting with "standard-",
    // leaves chosenStyle null.
    if (chosen.bind(identity.userId).bind(identity.tenantId).step() && chosen.text(0).rfind("standard-", 0) != 0) {
      chosenStyle = styles::StyleStore::selected(connection, identity, "da");
    }
  });
  if (found.empty()) return 0;

  // Writing is CPU work: done outside any transaction, stored in small batches.
  std::vector<Written> written;
  written.reserve(found.size());
  for (auto& candidate : found) {
    ReplyRequest request;
    request.mail = std::move(candidate.mail);
    request.context.replyLanguage = replyLanguage;
    request.context.userName = userName;
    request.context.quickAction = request.action;
    request.now = now;
    // Settled here because the standard style has to be picked before composeReply runs; a style
    // of the user's own is used whatever the language.
    const auto language = replyLanguageFor(replyLanguage, request.mail.body);
    request.style = styles::styleFromProfile(chosenStyle.is_null() ? styles::standardProfile(language) : chosenStyle);
    auto reply = composeReply(request);
    written.push_back({candidate.seq, std::move(reply.text), toolFlags(reply.tools)});
  }

  std::size_t stored = 0;
  const auto stamp = formatIsoTime(now);
  for (std::size_t start = 0; start < written.size(); start += writeBatch) {
    const auto end = std::min(written.size(), start + writeBatch);
    // Each batch commits by itself, so a failure in a later one leaves the drafts already stored
    // in place.
    stored += database.transaction([&](Connection& connection) {
      std::size_t count = 0;
      for (auto index = start; index < end; ++index) {
        const auto& draft = written[index];
        // Claimed first: a second arrival running at the same time writes nothing for it.
        connection
            .query("INSERT OR IGNORE INTO prepared_replies (email_seq, tenant_id, user_id, prepared_at) "
                   "SELECT seq, tenant_id, user_id, ? FROM emails WHERE seq = ? AND user_id = ? AND tenant_id = ? "
                   "AND is_replied = 0")
            .bind(stamp).bind(draft.seq).bind(identity.userId).bind(identity.tenantId).run();
        // No row was added: the message is already claimed, has been answered since the read, or
        // is gone.
        if (connection.changes() == 0) continue;
        // A draft the user already keeps for the message stays the one shown.
        auto kept = connection.query("SELECT 1 FROM email_drafts WHERE email_seq = ? AND status = 'draft'");
        // The claim stays although no draft is written, so this message gets no prepared draft
        // later, even if the user throws their own away.
        if (kept.bind(draft.seq).step()) continue;
        const auto id = newId();
        connection
            .query("INSERT INTO email_drafts (id, email_seq, tenant_id, user_id, status, reply_text, metadata, "
                   "confidence_score, created_at, updated_at) VALUES (?, ?, ?, ?, 'draft', ?, ?, ?, ?, ?)")
            .bind(id).bind(draft.seq).bind(identity.tenantId).bind(identity.userId).bind(draft.text)
            .bind(draft.metadata.dump()).bind(0.85).bind(stamp).bind(stamp).run();
        connection.query("UPDATE prepared_replies SET draft_id = ? WHERE email_seq = ?").bind(id).bind(draft.seq).run();
        // Can be set without a check, as a waiting draft was inserted just above in the same
        // transaction.
        connection.query("UPDATE emails SET has_draft = 1 WHERE seq = ?").bind(draft.seq).run();
        ++count;
      }
      return count;
    });
  }
  // Counts drafts really inserted, so it can be lower than the number of replies composed.
  return stored;
}

}  // namespace norva::drafts
