#include "mail/SentMail.h"

#include "assistant/language.h"
#include "assistant/text_tools.h"
#include "assistant/threads.h"
#include "core/Crypto.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "drafts/PreparedDrafts.h"
#include "mail/EmailRecords.h"
#include "mail/MailImport.h"

namespace norva::mail {

namespace {

struct Mailbox {
  std::string provider = "outlook";
  std::string ownerName;
  std::string ownerEmail;
  std::string parentMessageId;  // the Message-ID of the mail this answers, or empty
};

Mailbox mailboxOf(Connection& connection, const Identity& identity, const OutgoingMail& mail) {
  Mailbox mailbox;
  auto owner = connection.query("SELECT name, email FROM users WHERE id = ? AND tenant_id = ?");
  if (owner.bind(identity.userId).bind(identity.tenantId).step()) {
    mailbox.ownerName = owner.text(0);
    mailbox.ownerEmail = owner.text(1);
  }
  // The connected mailbox's own address is the one its sent mail came from.
  auto sent = connection.query(
      "SELECT from_email, provider FROM emails WHERE user_id = ? AND tenant_id = ? AND direction = 'outgoing' "
      "ORDER BY received_at DESC LIMIT 1");
  if (sent.bind(identity.userId).bind(identity.tenantId).step()) {
    mailbox.ownerEmail = sent.text(0);
    mailbox.provider = sent.text(1);
  }
  const auto subject = assistant::normaliseSubject(mail.subject);
  auto candidates = connection.query(
      "SELECT internet_message_id, subject, provider FROM emails WHERE user_id = ? AND tenant_id = ? "
      "AND lower(from_email) = ? AND internet_message_id != '' ORDER BY received_at DESC LIMIT 100");
  candidates.bind(identity.userId).bind(identity.tenantId).bind(assistant::toLower(assistant::trim(mail.to)));
  while (candidates.step()) {
    if (assistant::normaliseSubject(candidates.text(1)) == subject) {
      mailbox.parentMessageId = candidates.text(0);
      mailbox.provider = candidates.text(2);
      break;
    }
  }
  return mailbox;
}

}  // namespace

std::string sendMail(Database& database, TimePoint now, const Identity& identity, const OutgoingMail& mail) {
  const auto mailbox = database.read([&](Connection& connection) { return mailboxOf(connection, identity, mail); });
  demo::DemoMessage message;
  message.provider_message_id = "sent-" + newId();
  message.internet_message_id = "<" + newId() + "@norva.local>";
  message.in_reply_to = mailbox.parentMessageId;
  message.subject = mail.subject;
  message.from = {mailbox.ownerName, mailbox.ownerEmail};
  message.to = {{"", mail.to}};
  if (!mail.cc.empty()) message.cc = {{"", mail.cc}};
  message.sent_at = message.received_at = now;
  message.body_text = mail.body;
  message.attachments = mail.attachments;
  message.snippet = firstLetters(assistant::collapseWhitespace(mail.body), 200);
  message.folder = "sent";
  message.is_read = true;
  message.direction = "outgoing";
  message.language = assistant::detectLanguage(mail.body);
  importMailbox(database, now, {identity.tenantId, identity.userId, mailbox.provider, mailbox.ownerEmail},
                {message});
  database.transaction([&](Connection& connection) { drafts::retireAnsweredDrafts(connection, identity, now); });
  return database.read([&](Connection& connection) {
    auto row = connection.query("SELECT id FROM emails WHERE user_id = ? AND provider_message_id = ?");
    row.bind(identity.userId).bind(message.provider_message_id).step();
    return row.text(0);
  });
}

}  // namespace norva::mail
