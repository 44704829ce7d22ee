/*
 * Turns stored mail into sales data: links between mails and deals, signals, stage proposals,
 * proposed new deals and fresh scores. catchUpWithMail makes a cheap read first and opens a
 * transaction around scanNewMail only when mail lies past the user's watermark or the silence
 * check is a day old. scanNewMail sends each unread mail through readOne, may look for silent
 * customers, stores the new watermark and rescores the deals that gained signals. readCustomerMail
 * runs the same readOne over mail at or below the watermark and leaves the watermark alone. Since
 * a mail can thus be read twice, the inserts for links, signals and proposed deals use INSERT OR
 * IGNORE.
 */
#include "deals/MailScan.h"

#include <set>

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "deals/DealStore.h"
#include "deals/MailSignals.h"
#include "deals/WinScore.h"
#include "mail/Timestamps.h"

namespace norva::deals {

namespace {

// Company addresses say which customer writes; these domains say nothing.
const std::set<std::string, std::less<>> freeMailDomains = {
    "gmail.com", "googlemail.com", "hotmail.com", "hotmail.dk", "outlook.com", "outlook.dk", "live.com",
    "live.dk",   "yahoo.com",      "yahoo.dk",    "icloud.com", "me.com",      "mail.dk",     "jubii.dk"};

// Mail that is no conversation with a person.
const std::set<std::string, std::less<>> machineCategories = {"newsletter", "marketing", "notification", "spam",
                                                              "phishing", "automated"};

// One row of `emails` as seen from the user's side. `counterpart` is lower-cased by scannedRows
// and may be empty, in which case readOne skips the mail. `seq` is what the watermark counts,
// while `receivedAt` sets the reading order.
struct ScannedEmail {
  std::int64_t seq = 0;
  std::string id;
  bool incoming = true;
  std::string counterpart;  // the customer's address: the sender, or the first recipient
  std::string counterpartName;
  std::string subject;
  std::string body;
  std::string category;
  std::string receivedAt;
  std::string threadId;
  std::string language;
  bool hasAttachments = false;
};

// Cuts after the last '@'. An address without one gives an empty string, which dealFor treats as
// "no company domain".
std::string domainOf(const std::string& address) {
  const auto at = address.rfind('@');
  return at == std::string::npos ? std::string() : address.substr(at + 1);
}

struct LinkedDeal {
  std::string id;
  std::string stage;
};

// Finds the one deal a mail belongs to. An exact customer address beats a shared domain, then open
// deals come before 'afsluttet' and 'tabt' (the IN test sorts 0 before 1), then the newest wins. A
// closed deal is still returned when nothing better matches, so its mail gets linked instead of
// proposing a new deal.
std::optional<LinkedDeal> dealFor(Connection& connection, const Identity& identity, const std::string& address) {
  const auto domain = domainOf(address);
  // A free mail domain becomes an empty string, which the `? <> ''` test in the query uses to
  // switch domain matching off. Without this, two unrelated gmail.com customers would share deals.
  const std::string companyDomain = freeMailDomains.contains(domain) ? std::string() : domain;
  auto row = connection.query(
      "SELECT d.id, d.stage FROM deals d JOIN customers c ON c.id = d.customer_id "
      "WHERE d.user_id = ? AND d.tenant_id = ? AND d.archived_at IS NULL AND "
      "(c.email = ? OR (? <> '' AND substr(c.email, instr(c.email, '@') + 1) = ?)) "
      "ORDER BY c.email = ? DESC, d.stage IN ('afsluttet', 'tabt'), d.created_at DESC LIMIT 1");
  row.bind(identity.userId).bind(identity.tenantId).bind(address).bind(companyDomain).bind(companyDomain).bind(address);
  if (!row.step()) return std::nullopt;
  return LinkedDeal{row.text(0), row.text(1)};
}

// The pattern ends in % because a content type may carry parameters, as in "text/calendar;
// method=REQUEST".
bool hasCalendarInvite(Connection& connection, std::int64_t seq) {
  return connection
      .query("SELECT 1 FROM email_attachments WHERE email_seq = ? AND content_type LIKE 'text/calendar%' LIMIT 1")
      .bind(seq)
      .step();
}

// Builds the tail of the texts shown to the user. The phrase comes from the rule tables, so it
// appears in lower case even if the customer wrote capitals; an empty phrase leaves just the
// subject.
std::string quoted(const std::string& phrase, const std::string& subject) {
  return (phrase.empty() ? std::string() : "\u201C" + phrase + "\u201D \u2014 ") + subject;
}

// `at` is when the signal happened (the mail's arrival, or now for silence), while `now` is when
// the row was made. The insert must stay the last statement here, because lookForSilence asks
// connection.changes() right afterwards whether a row was really added.
void addSignal(Connection& connection, const Identity& identity, const std::string& dealId,
               const std::string& emailId, const FoundSignal& signal, const std::string& description,
               const std::string& at, TimePoint now) {
  connection
      .query("INSERT OR IGNORE INTO deal_signals (id, deal_id, tenant_id, user_id, email_id, signal_type, "
             "signal_strength, description, signal_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(newId())
      .bind(dealId)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(emailId)
      .bind(signal.type)
      .bind(signal.strength)
      .bind(description)
      .bind(at)
      .bind(formatIsoTime(now))
      .run();
}

// Keeps at most one pending proposal per deal. A pending one for the same stage stays as it is,
// with its first mail and reason; one for another stage is superseded and its notification
// dismissed before the new pair is written.
void proposeStage(Connection& connection, const Identity& identity, const LinkedDeal& deal, const ScannedEmail& email,
                  const StageHint& hint, TimePoint now) {
  const bool same = connection
                        .query("SELECT 1 FROM deal_stage_suggestions WHERE deal_id = ? AND status = 'pending' "
                               "AND suggested_stage = ?")
                        .bind(deal.id)
                        .bind(hint.stage)
                        .step();
  if (same) return;
  const auto stamp = formatIsoTime(now);
  // One open proposal per deal: the newer mail knows better.
  connection
      .query("UPDATE deal_notifications SET dismissed_at = ? WHERE dismissed_at IS NULL AND suggestion_id IN "
             "(SELECT id FROM deal_stage_suggestions WHERE deal_id = ? AND status = 'pending')")
      .bind(stamp)
      .bind(deal.id)
      .run();
  // Has to run after the notification update above, which finds its rows through suggestions that
  // are still 'pending'. In the opposite order the old notifications would stay open.
  connection
      .query("UPDATE deal_stage_suggestions SET status = 'superseded', resolved_at = ? WHERE deal_id = ? AND status = 'pending'")
      .bind(stamp)
      .bind(deal.id)
      .run();
  // The id is made here rather than inline because the notification below stores it too, both in
  // its own column and in the details.
  const auto id = newId();
  const bool english = email.language == "en";
  const auto reason = (english ? "The customer wrote " : "Kunden skrev ") + quoted(hint.phrase, email.subject);
  connection
      .query("INSERT INTO deal_stage_suggestions (id, deal_id, tenant_id, user_id, email_id, current_stage, "
             "suggested_stage, confidence, reason, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id)
      .bind(deal.id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(email.id)
      .bind(deal.stage)
      .bind(hint.stage)
      .bind(hint.confidence)
      .bind(reason)
      .bind(stamp)
      .run();
  // The suggestion_id column is what a later call of this function uses to dismiss the
  // notification; the JSON carries the same facts for whoever displays it.
  connection
      .query("INSERT INTO deal_notifications (id, tenant_id, user_id, deal_id, notification_type, details, "
             "suggestion_id, created_at) VALUES (?, ?, ?, ?, 'stage_suggestion', ?, ?, ?)")
      .bind(newId())
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(deal.id)
      .bind(nlohmann::json{{"suggestion_id", id},
                           {"current_stage", deal.stage},
                           {"suggested_stage", hint.stage},
                           {"confidence", hint.confidence},
                           {"reason", reason},
                           {"email_id", email.id}}
                .dump())
      .bind(id)
      .bind(stamp)
      .run();
  DealStore::recordEvent(connection, identity, deal.id, "stage_suggestion_created", now);
}

// Stores an enquiry as a proposal, not as a deal. A missing name falls back to the address in the
// reason, and an empty subject falls back to the same text as title, while customer_name keeps the
// empty name. A language other than "en" gets the Danish wording.
void proposeDeal(Connection& connection, const Identity& identity, const ScannedEmail& email,
                 const std::string& phrase, TimePoint now) {
  const bool english = email.language == "en";
  const auto who = email.counterpartName.empty() ? email.counterpart : email.counterpartName;
  const auto reason = (english ? "A new enquiry from " + who + " with no deal yet: "
                               : "En ny henvendelse fra " + who + " uden en deal: ") +
                      quoted(phrase, email.subject);
  connection
      .query("INSERT OR IGNORE INTO suggested_deals (id, tenant_id, user_id, email_id, title, customer_name, "
             "customer_email, reason, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(newId())
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(email.id)
      .bind(email.subject.empty() ? who : email.subject)
      .bind(email.counterpartName)
      .bind(email.counterpart)
      .bind(reason)
      .bind(formatIsoTime(now))
      .run();
}

// A reply in the conversation of a proposed deal may name the price.
void priceProposal(Connection& connection, const Identity& identity, const ScannedEmail& email) {
  // The thread is the sole tie between a reply and the enquiry that started the proposal, so a
  // mail without one can't price anything.
  if (email.threadId.empty()) return;
  const auto amount = quotedAmount(email.body);
  if (!amount) return;
  // Matches pending proposals whose original mail is in the same thread. `value IS NULL` lets the
  // first price found stand, so later mails in the thread don't overwrite it.
  connection
      .query("UPDATE suggested_deals SET value = ?, currency = ? WHERE user_id = ? AND tenant_id = ? AND "
             "status = 'pending' AND value IS NULL AND email_id IN (SELECT id FROM emails WHERE user_id = ? AND thread_id = ?)")
      .bind(amount->value)
      .bind(amount->currency)
      .bind(identity.userId)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(email.threadId)
      .run();
}

// Reads columns by position, so the order must match scannedColumns exactly. For outgoing mail the
// sender is the user, so the counterpart is taken from the first recipient instead.
std::vector<ScannedEmail> scannedRows(Query& rows) {
  std::vector<ScannedEmail> list;
  while (rows.step()) {
    ScannedEmail email;
    email.seq = rows.integer(0);
    email.id = rows.text(1);
    email.incoming = rows.text(2) != "outgoing";
    email.counterpart = rows.text(3);
    email.counterpartName = rows.text(4);
    if (!email.incoming) {
      // Parsing with exceptions off gives a discarded value for broken JSON. That is no array, so
      // the counterpart stays empty and readOne passes over the mail instead of the whole scan
      // failing.
      const auto to = nlohmann::json::parse(rows.text(5), nullptr, false);
      email.counterpart.clear();
      email.counterpartName.clear();
      if (to.is_array() && !to.empty() && to[0].is_object()) {
        email.counterpart = to[0].value("email", "");
        email.counterpartName = to[0].value("name", "");
      }
    }
    // Lower-cased so that the address and domain compare alike whatever the sender typed. The cast
    // to unsigned char is needed because std::tolower is undefined for negative values.
    for (auto& c : email.counterpart) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    email.subject = rows.text(6);
    email.body = rows.text(7);
    email.category = rows.text(8);
    email.receivedAt = rows.text(9);
    email.threadId = rows.text(10);
    email.language = rows.text(11);
    email.hasAttachments = rows.boolean(12);
    list.push_back(std::move(email));
  }
  return list;
}

// Shared start of the mail queries; callers append their own WHERE. Adding or moving a column here
// means changing the indexes in scannedRows. A null thread becomes '', which priceProposal tests
// for.
constexpr const char* scannedColumns =
    "SELECT seq, id, direction, from_email, from_name, to_json, subject, body_text, category, received_at, "
    "coalesce(thread_id, ''), language, has_attachments FROM emails ";

// Sorted by arrival, not by seq, so that within a batch the newer mail is read last and its stage
// proposal replaces the older one. The last row therefore need not hold the highest seq.
std::vector<ScannedEmail> unreadMail(Connection& connection, const Identity& identity, std::int64_t after) {
  auto rows = connection.query(std::string(scannedColumns) +
                               "WHERE user_id = ? AND tenant_id = ? AND seq > ? ORDER BY received_at, seq");
  rows.bind(identity.userId).bind(identity.tenantId).bind(after);
  return scannedRows(rows);
}

// Reads one mail in either direction. Without a deal it may propose one and then price it; with a
// deal it links the mail, stores the signals and may propose a stage. Deals with signals go into
// `touched`, so the caller rescores each once however many mails it had.
void readOne(Connection& connection, const Identity& identity, const ScannedEmail& email, std::set<std::string>& touched,
             TimePoint now) {
  if (email.counterpart.empty() || machineCategories.contains(email.category)) return;
  const MessageText text{email.subject, email.body, email.incoming,
                         email.hasAttachments && hasCalendarInvite(connection, email.seq)};
  const auto deal = dealFor(connection, identity, email.counterpart);
  if (!deal) {
    // The proposal comes before the pricing, so an enquiry that names an amount itself can fill in
    // the value of the proposal it just created.
    if (const auto phrase = salesPhrase(text); !phrase.empty()) proposeDeal(connection, identity, email, phrase, now);
    priceProposal(connection, identity, email);
    return;
  }
  // Links the mail even when it holds no signal, because lookForSilence finds a deal's last
  // incoming mail through this table.
  connection.query("INSERT OR IGNORE INTO deal_emails (deal_id, email_id) VALUES (?, ?)").bind(deal->id).bind(email.id).run();
  const auto signals = findSignals(text);
  for (const auto& signal : signals) {
    const auto description =
        signal.phrase.empty() ? (email.language == "en" ? "Calendar invitation \u2014 " : "Kalenderinvitation \u2014 ") + email.subject
                              : quoted(signal.phrase, email.subject);
    addSignal(connection, identity, deal->id, email.id, signal, description, email.receivedAt, now);
  }
  if (!signals.empty()) touched.insert(deal->id);
  if (const auto hint = stageHint(text, signals, deal->stage)) proposeStage(connection, identity, *deal, email, *hint, now);
}

// A customer who has not written for `silenceDays` since the last message of the deal's mail.
void lookForSilence(Connection& connection, const Identity& identity, std::set<std::string>& touched, TimePoint now) {
  struct Quiet {
    std::string dealId, emailId, receivedAt, subject, language;
  };
  // The rows are collected first and the query closed with its block, so the signal inserts below
  // don't run while the same tables are being stepped through.
  std::vector<Quiet> quiet;
  {
    // Picks the newest incoming mail of each open deal. Outgoing mail doesn't count, and a deal
    // with no linked incoming mail gives no row.
    auto rows = connection.query(
        "SELECT d.id, e.id, e.received_at, e.subject, e.language FROM deals d "
        "JOIN deal_emails l ON l.deal_id = d.id JOIN emails e ON e.id = l.email_id "
        "WHERE d.user_id = ? AND d.tenant_id = ? AND d.archived_at IS NULL AND d.stage NOT IN ('afsluttet', 'tabt') "
        "AND e.direction = 'incoming' AND e.received_at = (SELECT max(e2.received_at) FROM deal_emails l2 "
        "JOIN emails e2 ON e2.id = l2.email_id WHERE l2.deal_id = d.id AND e2.direction = 'incoming')");
    rows.bind(identity.userId).bind(identity.tenantId);
    while (rows.step()) quiet.push_back({rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4)});
  }
  for (const auto& entry : quiet) {
    const auto received = mail::parseIsoTime(entry.receivedAt);
    if (!received) continue;
    // Both steps round down to whole days: 9 days and 23 hours is 239 hours, giving 9 and no
    // signal, while 240 hours gives 10 and reaches silenceDays.
    const auto days = std::chrono::duration_cast<std::chrono::hours>(now - *received).count() / 24;
    if (days < silenceDays) continue;
    const auto count = std::to_string(days);
    const auto description = (entry.language == "en" ? "No answer for " + count + " days \u2014 "
                                                     : "Intet svar i " + count + " dage \u2014 ") +
                             entry.subject;
    // Grows with the silence and stops at 1: 10 days give about 0.67, 30 days or more give 1.0.
    const double strength = std::min(1.0, 0.5 + static_cast<double>(days) / 60.0);
    addSignal(connection, identity, entry.dealId, entry.emailId, {"ghosting", strength, ""}, description,
              formatIsoTime(now), now);
    // An ignored insert changes no rows, so a silence already on record doesn't cause a rescore.
    if (connection.changes() > 0) touched.insert(entry.dealId);
  }
}

}  // namespace

// For a user without a scan row, the watermark starts at 0 and no silence check is known, so the
// first run reads all stored mail and checks for silence.
void scanNewMail(Connection& connection, const Identity& identity, TimePoint now) {
  std::int64_t after = 0;
  std::optional<TimePoint> silenceChecked;
  {
    auto row = connection.query("SELECT last_email_seq, silence_checked_at FROM deal_mail_scans WHERE user_id = ?");
    if (row.bind(identity.userId).step()) {
      after = row.integer(0);
      if (const auto at = row.optionalText(1)) silenceChecked = mail::parseIsoTime(*at);
    }
  }
  std::set<std::string> touched;
  // Starts from the old watermark so that a run without new mail, made just for the silence check,
  // writes the same value back. The maximum is needed because the mails arrive in time order.
  std::int64_t last = after;
  for (const auto& email : unreadMail(connection, identity, after)) {
    readOne(connection, identity, email, touched, now);
    last = std::max(last, email.seq);
  }
  // When this is false, silenceChecked must hold a value, which is why the upsert below can
  // dereference it.
  const bool checkSilence = !silenceChecked || now - *silenceChecked >= std::chrono::hours(24);
  if (checkSilence) lookForSilence(connection, identity, touched, now);
  // The silence time moves only when the check really ran. Writing `now` on each scan would keep
  // postponing the check for a user who gets mail daily.
  connection
      .query("INSERT INTO deal_mail_scans (user_id, last_email_seq, silence_checked_at) VALUES (?, ?, ?) "
             "ON CONFLICT (user_id) DO UPDATE SET last_email_seq = excluded.last_email_seq, "
             "silence_checked_at = excluded.silence_checked_at")
      .bind(identity.userId)
      .bind(last)
      .bind(checkSilence ? formatIsoTime(now) : formatIsoTime(*silenceChecked))
      .run();
  // New signals move the score at once, as the board shows it.
  for (const auto& dealId : touched) analyzeDeal(connection, identity, dealId, "da", now);
}

// Selects by the customer's exact address, but readOne looks up the deal again through dealFor. If
// the customer has several deals, the signals go to the one ranked first there, which need not be
// `dealId`.
void readCustomerMail(Connection& connection, const Identity& identity, const std::string& dealId, TimePoint now) {
  std::int64_t watermark = 0;
  {
    auto row = connection.query("SELECT last_email_seq FROM deal_mail_scans WHERE user_id = ?");
    if (row.bind(identity.userId).step()) watermark = row.integer(0);
  }
  // Loaded in full before the loop, since readOne writes to the database.
  std::vector<ScannedEmail> mail;
  {
    // Mail after the watermark is read by the next catch-up anyway.
    auto rows = connection.query(std::string(scannedColumns) +
                                 "WHERE user_id = ? AND tenant_id = ? AND seq <= ? AND direction = 'incoming' AND from_email = "
                                 "(SELECT c.email FROM deals d JOIN customers c ON c.id = d.customer_id WHERE d.id = ?) "
                                 "ORDER BY received_at, seq");
    rows.bind(identity.userId).bind(identity.tenantId).bind(watermark).bind(dealId);
    mail = scannedRows(rows);
  }
  std::set<std::string> touched;
  for (const auto& email : mail) readOne(connection, identity, email, touched, now);
  for (const auto& id : touched) analyzeDeal(connection, identity, id, "da", now);
}

// The read is just a test. scanNewMail fetches the watermark again inside the transaction, so
// progress made by another run in between is respected.
void catchUpWithMail(Database& database, const Identity& identity, TimePoint now) {
  const bool behind = database.read([&](Connection& connection) {
    // A SELECT without FROM gives exactly one row even for a user with no mail and no scan row;
    // the coalesce calls turn both gaps into 0. ?1 is bound once and used three times.
    auto row = connection.query(
        "SELECT coalesce((SELECT max(seq) FROM emails WHERE user_id = ?1), 0) > "
        "coalesce((SELECT last_email_seq FROM deal_mail_scans WHERE user_id = ?1), 0), "
        "(SELECT silence_checked_at FROM deal_mail_scans WHERE user_id = ?1)");
    row.bind(identity.userId);
    row.step();
    if (row.boolean(0)) return true;
    // A missing or unreadable time counts as overdue, the same as in scanNewMail.
    const auto checked = row.optionalText(1);
    const auto at = checked ? mail::parseIsoTime(*checked) : std::nullopt;
    return !at || now - *at >= std::chrono::hours(24);
  });
  if (behind) database.transaction([&](Connection& connection) { scanNewMail(connection, identity, now); });
}

}  // namespace norva::deals
