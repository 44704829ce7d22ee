#include "demo/mailbox_builder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "demo/mailbox_text.h"

namespace norva::demo::mailbox {
namespace {

using namespace std::chrono;

std::string hex(std::uint64_t value) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

std::string domainOf(const std::string& email) { return email.substr(email.find('@') + 1); }

// FNV-1a: std::hash differs between standard libraries, and ids must not.
std::uint64_t hashOf(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

bool written(DemoKind kind) {
  switch (kind) {
    case DemoKind::customer:
    case DemoKind::lead:
    case DemoKind::colleague:
    case DemoKind::meeting:
    case DemoKind::invoice:
      return true;
    default:
      return false;
  }
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The prefix this writer's mail program puts on a reply. The owner uses Outlook in Danish; other
// people keep the habit of their own program.
std::string replyPrefix(const MailAddress& from, const std::string& ownerEmail,
                        const std::string& language) {
  if (from.email == ownerEmail) return "SV: ";
  const auto habit = mixSeed(0, hashOf(from.email)) % 3;
  if (language == "da") return habit == 0 ? "Re: " : (habit == 1 ? "Sv: " : "SV: ");
  return habit == 0 ? "RE: " : "Re: ";
}

std::string quoted(const std::string& text) {
  std::string out = "> ";
  for (const char c : text) {
    out += c;
    if (c == '\n') out += "> ";
  }
  return out;
}

bool sameAddress(const MailAddress& a, const MailAddress& b) {
  return lower(a.email) == lower(b.email);
}

}  // namespace

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t value) {
  DemoRandom random(seed ^ (value * 0x9E3779B97F4A7C15ULL));
  random.next();
  return random.next();
}

ThreadBuilder::ThreadBuilder(MailboxBuilder& mailbox, std::uint64_t number, DemoKind kind,
                             std::string language, TimePoint start)
    : mailbox_(mailbox),
      number_(number),
      kind_(kind),
      language_(std::move(language)),
      start_(start),
      random_(mixSeed(mailbox.seed(), number * 2 + 1)) {}

TimePoint ThreadBuilder::timeAfter(double hours) const {
  const auto base = positions_.empty() ? start_ : mailbox_.messages_[positions_.back()].sent_at;
  const auto time =
      base + duration_cast<system_clock::duration>(duration<double, std::ratio<3600>>(hours));
  if (!written(kind_)) return time;
  const auto jitter = static_cast<int>((number_ * 37 + positions_.size() * 11) % 70);
  return nextWorkingMoment(time, jitter);
}

bool ThreadBuilder::canWait(double hours) const {
  return timeAfter(hours) <= mailbox_.now() - minutes(5);
}

DemoMessage& ThreadBuilder::last() { return mailbox_.messages_[positions_.back()]; }

DemoMessage& ThreadBuilder::add(DemoMessage message) {
  // A story step that forgot to ask canWait() would put mail in the future.
  if (message.sent_at > mailbox_.now()) {
    throw std::logic_error("demo mail dated after now: " + message.subject);
  }
  const auto position = positions_.size();
  const auto key = number_ * 1000 + position;
  message.provider_message_id = "demo-" + hex(mixSeed(mailbox_.seed(), key));
  message.internet_message_id =
      "<" + hex(mixSeed(mailbox_.seed() ^ 0x5EED, key)) + "@" + domainOf(message.from.email) + ">";
  message.conversation_id = "demo-conv-" + hex(mixSeed(mailbox_.seed() ^ 0xC0DE, number_));
  message.kind = kind_;
  if (message.language.empty()) message.language = language_;
  message.direction =
      sameAddress(message.from, mailbox_.cast().owner.address()) ? "outgoing" : "incoming";
  // Delivery takes a few seconds; the owner's own mail is "received" when sent.
  message.received_at =
      message.sent_at + seconds(message.direction == "outgoing" ? 0 : 3 + number_ % 40);
  positions_.push_back(mailbox_.store(std::move(message)));
  return last();
}

DemoMessage& ThreadBuilder::open(const MailAddress& from, std::vector<MailAddress> to,
                                 std::string subject, std::string bodyText, std::string language) {
  DemoMessage message;
  message.from = from;
  message.to = std::move(to);
  message.subject = std::move(subject);
  message.sent_at = start_;
  message.body_html = htmlFromText(bodyText);
  message.snippet = snippetOf(bodyText);
  message.body_text = std::move(bodyText);
  message.language = std::move(language);
  return add(std::move(message));
}

DemoMessage& ThreadBuilder::openAtStart(const MailAddress& from, std::vector<MailAddress> to,
                                        std::string subject, std::string bodyText,
                                        std::string bodyHtml) {
  DemoMessage message;
  message.from = from;
  message.to = std::move(to);
  message.subject = std::move(subject);
  message.sent_at = start_;
  message.snippet = snippetOf(bodyText);
  message.body_text = std::move(bodyText);
  message.body_html = std::move(bodyHtml);
  return add(std::move(message));
}

DemoMessage& ThreadBuilder::post(const MailAddress& from, std::vector<MailAddress> to,
                                 std::string subject, std::string bodyText, std::string bodyHtml,
                                 double afterHours) {
  DemoMessage message;
  message.from = from;
  message.to = std::move(to);
  message.subject = std::move(subject);
  message.sent_at = timeAfter(afterHours);
  message.snippet = snippetOf(bodyText);
  message.body_text = std::move(bodyText);
  message.body_html = std::move(bodyHtml);
  return add(std::move(message));
}

DemoMessage& ThreadBuilder::reply(const MailAddress& from, double afterHours, std::string bodyText,
                                  std::string language) {
  const auto previous = last();
  DemoMessage message;
  message.from = from;
  if (!sameAddress(previous.from, from)) {
    message.to = {previous.from};
  } else {
    message.to = previous.to;
  }
  for (const auto& list : {previous.to, previous.cc}) {
    for (const auto& person : list) {
      const bool known = sameAddress(person, from) ||
                         std::any_of(message.to.begin(), message.to.end(),
                                     [&](auto& p) { return sameAddress(p, person); }) ||
                         std::any_of(message.cc.begin(), message.cc.end(),
                                     [&](auto& p) { return sameAddress(p, person); });
      if (!known) message.cc.push_back(person);
    }
  }
  const auto prefix = replyPrefix(from, mailbox_.cast().owner.email, language);
  message.subject = lower(previous.subject).rfind(lower(prefix), 0) == 0
                        ? previous.subject
                        : prefix + previous.subject;
  message.in_reply_to = previous.internet_message_id;
  message.sent_at = timeAfter(afterHours);
  const auto header =
      replyHeader(previous.sent_at, language, previous.from.name, previous.from.email);
  message.snippet = snippetOf(bodyText);
  message.body_html = htmlFromText(bodyText) + "\n<div class=\"quote\"><p>" + escapeHtml(header) +
                      "</p><blockquote>" + previous.body_html + "</blockquote></div>";
  message.body_text = bodyText + "\n\n" + header + "\n" + quoted(previous.body_text);
  message.language = std::move(language);
  return add(std::move(message));
}

DemoMessage& ThreadBuilder::forward(const DemoMessage& original, const MailAddress& to,
                                    std::string note, TimePoint time) {
  const auto& previous = original;
  const auto& owner = mailbox_.cast().owner;
  DemoMessage message;
  message.from = owner.address();
  message.to = {to};
  message.subject = "VS: " + previous.subject;
  message.sent_at = time;
  const auto block = "---------- Videresendt meddelelse ----------\nFra: " + previous.from.name +
                     " <" + previous.from.email + ">\nDato: " + dateText(previous.sent_at, "da") +
                     " " + clockText(previous.sent_at, "da") + "\nEmne: " + previous.subject +
                     "\n\n";
  message.snippet = snippetOf(note);
  message.body_html = htmlFromText(note) + "\n<div class=\"forward\"><p>" + escapeHtml(block) +
                      "</p>" + previous.body_html + "</div>";
  message.body_text = note + "\n\n" + block + previous.body_text;
  message.attachments = previous.attachments;
  message.language = "da";
  return add(std::move(message));
}

MailboxBuilder::MailboxBuilder(const MailboxOwner& owner, std::uint64_t seed, TimePoint now)
    : owner_(owner), cast_(castFor(owner)), seed_(seed), now_(now) {}

ThreadBuilder MailboxBuilder::thread(DemoKind kind, const std::string& language, int daysAgo) {
  const auto number = nextThread_++;
  DemoRandom startRandom(mixSeed(seed_ ^ 0x57A27, number));
  const auto today = toLocal(now_).day;
  auto day = today - days(daysAgo);
  const auto weekday = std::chrono::weekday(day).iso_encoding();
  if (weekday >= 6) day = daysAgo >= 27 ? day + days(8 - weekday) : day - days(weekday - 5);
  auto minute = 7 * 60 + 45 + startRandom.below(9 * 60 + 15);
  auto start = fromLocal(day, minute);
  if (start > now_ - minutes(10)) {
    const auto nowMinute = toLocal(now_).minute_of_day;
    if (day == today && nowMinute - 10 > 7 * 60 + 30) {
      start = fromLocal(day, 7 * 60 + 30 + startRandom.below(nowMinute - 10 - (7 * 60 + 30)));
    } else {
      auto earlier = day - days(1);
      while (std::chrono::weekday(earlier).iso_encoding() >= 6) earlier -= days(1);
      start = fromLocal(earlier, minute);
    }
  }
  return ThreadBuilder(*this, number, kind, language, start);
}

ThreadBuilder MailboxBuilder::threadAt(DemoKind kind, const std::string& language, int daysAgo,
                                       int minuteOfDay) {
  const auto number = nextThread_++;
  auto start = fromLocal(toLocal(now_).day - days(daysAgo), minuteOfDay);
  if (start > now_ - minutes(5)) start -= days(1);
  return ThreadBuilder(*this, number, kind, language, start);
}

std::vector<DemoMessage> MailboxBuilder::finish() {
  auto messages = std::move(messages_);
  messages_.clear();
  std::stable_sort(
      messages.begin(), messages.end(),
      [](const DemoMessage& a, const DemoMessage& b) { return a.received_at < b.received_at; });
  // The owner has read whatever she has answered.
  std::vector<std::pair<std::string, TimePoint>> answered;
  for (const auto& message : messages) {
    if (message.direction == "outgoing")
      answered.emplace_back(message.conversation_id, message.sent_at);
  }
  for (auto& message : messages) {
    const auto dice = static_cast<int>(mixSeed(seed_, hashOf(message.provider_message_id)) % 100);
    const auto age = duration_cast<hours>(now_ - message.received_at).count();
    if (message.direction == "outgoing") {
      message.folder = "sent";
      message.is_read = true;
      continue;
    }
    const bool replied = std::any_of(answered.begin(), answered.end(), [&](const auto& entry) {
      return entry.first == message.conversation_id && entry.second > message.received_at;
    });
    const int readChance = age < 6 ? 20 : age < 24 ? 45 : age < 72 ? 75 : 95;
    const bool bulk = message.kind == DemoKind::newsletter || message.kind == DemoKind::marketing;
    message.is_read = replied || dice < (bulk ? readChance * 2 / 3 : readChance);
    message.folder = "inbox";
    if (message.kind == DemoKind::spam) {
      // Most spam is caught by the provider's filter; some reaches the inbox.
      message.folder = dice % 4 == 0 ? "inbox" : "junk";
      message.is_read = false;
    } else if (message.kind == DemoKind::phishing) {
      message.is_read = dice < 30;
    } else if ((bulk || message.kind == DemoKind::notification ||
                message.kind == DemoKind::invoice) &&
               message.is_read && age > 24 * 10 && dice < 50) {
      message.folder = "archive";
    }
  }
  return messages;
}

}  // namespace norva::demo::mailbox
