#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/mailbox_cast.h"
#include "demo/mailbox_clock.h"
#include "demo/mailbox_generator.h"
#include "demo/mailbox_random.h"

namespace norva::demo::mailbox {

class MailboxBuilder;

// One conversation of the story. Every message of a thread is dated after the one before and
// never after `now`; ids come from the seed, the thread's number and the message's position,
// so they do not depend on `now` or on other threads.
class ThreadBuilder {
 public:
  ThreadBuilder(MailboxBuilder& mailbox, std::uint64_t number, DemoKind kind, std::string language,
                TimePoint start);

  DemoRandom& random() { return random_; }
  // When the next message would be sent if written `hours` after the last one (or after the
  // start), moved into working hours for people.
  TimePoint timeAfter(double hours) const;
  // True when a message `hours` after the last one would already have arrived.
  bool canWait(double hours) const;

  // The first message of the thread, from someone to the owner (or the other way round).
  DemoMessage& open(const MailAddress& from, std::vector<MailAddress> to, std::string subject,
                    std::string bodyText, std::string language);
  // A bulk or automated message that is written at the start time exactly.
  DemoMessage& openAtStart(const MailAddress& from, std::vector<MailAddress> to,
                           std::string subject, std::string bodyText, std::string bodyHtml);
  // Another message in the same story that is no reply (an "is back up" after a "down"),
  // `afterHours` after the last one.
  DemoMessage& post(const MailAddress& from, std::vector<MailAddress> to, std::string subject,
                    std::string bodyText, std::string bodyHtml, double afterHours);
  // An answer to the last message, quoting it: `from` writes back to everyone else involved.
  DemoMessage& reply(const MailAddress& from, double afterHours, std::string bodyText,
                     std::string language);
  // The owner forwards a message of another conversation to a colleague at `time`; this starts
  // a conversation of its own, as it does in mail programs.
  DemoMessage& forward(const DemoMessage& original, const MailAddress& to, std::string note,
                       TimePoint time);

  DemoMessage& last();

 private:
  DemoMessage& add(DemoMessage message);

  MailboxBuilder& mailbox_;
  std::uint64_t number_;
  DemoKind kind_;
  std::string language_;
  TimePoint start_;
  DemoRandom random_;
  std::vector<std::size_t> positions_;  // indexes into the mailbox's messages
};

class MailboxBuilder {
 public:
  MailboxBuilder(const MailboxOwner& owner, std::uint64_t seed, TimePoint now);

  const Cast& cast() const { return cast_; }
  const MailboxOwner& owner() const { return owner_; }
  TimePoint now() const { return now_; }
  std::uint64_t seed() const { return seed_; }

  // A new conversation that starts `daysAgo` days before today at a working hour drawn from the
  // thread's own random stream (weekends move to a weekday). Threads are numbered in the order
  // they are made; that order must not depend on `now`.
  ThreadBuilder thread(DemoKind kind, const std::string& language, int daysAgo);
  // A conversation that starts at an exact local time `daysAgo` days before today, any weekday.
  ThreadBuilder threadAt(DemoKind kind, const std::string& language, int daysAgo, int minuteOfDay);

  // Oldest first, with folders and read state settled.
  std::vector<DemoMessage> finish();

 private:
  friend class ThreadBuilder;
  std::size_t store(DemoMessage message) {
    messages_.push_back(std::move(message));
    return messages_.size() - 1;
  }

  MailboxOwner owner_;
  Cast cast_;
  std::uint64_t seed_;
  TimePoint now_;
  std::uint64_t nextThread_ = 0;
  std::vector<DemoMessage> messages_;
};

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t value);

}  // namespace norva::demo::mailbox
