/*
 * Builds one user's daily record from mail, tasks, meetings and deals. Each source adds scored
 * candidates to a shared list, which is sorted and cut to the top items; insights, alerts, watcher
 * matches, pipeline totals and counts are added beside it. Waiting replies come before important
 * unread mail, because their ids, together with the marked ones, tell the later step what to skip.
 * Deals are loaded once and shared by scoring, insights and pipeline. Building does not store
 * anything: separate functions keep one record per user, return it while it is fresh, and drop it.
 */
#include "briefing/DailyBriefing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "assistant/email_text.h"
#include "briefing/AssistantSettings.h"
#include "briefing/BriefingTexts.h"
#include "briefing/HandledMarks.h"
#include "briefing/TodaysMeetings.h"
#include "briefing/WaitingMail.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "mail/Timestamps.h"
#include "tasks/TaskDue.h"

namespace norva::briefing {

namespace {

using std::chrono::hours;

// A thing the user could do first, with how much it matters; the highest scores lead.
struct Candidate {
  // All sources share one scale, from 50 for a deal that has just gone quiet to 95 for the
  // longest-waiting important mail or the most overdue important task. Changing one weight
  // therefore moves that kind of item against all the others.
  int score = 0;
  // Also sent to the client as the item's id. The prefix for each source keeps a task and a mail
  // with equal ids apart.
  std::string key;  // a stable tie-break
  nlohmann::json item;
};

// The ids become fields beside the label and type, not a nested object: a deal action has label,
// type and deal_id at the same level. An empty list leaves just the label and type.
nlohmann::json action(const UiText& label, std::string_view language, const char* type,
                      std::initializer_list<std::pair<const char*, std::string>> ids) {
  nlohmann::json result{{"label", textIn(label, language)}, {"type", type}};
  for (const auto& [name, id] : ids) result[name] = id;
  return result;
}

// The default applies when the field is absent; the JSON library throws if the field is there with
// another type, such as null. Callers must therefore pass strings or leave the field out.
std::string senderName(const nlohmann::json& email) {
  const auto name = email.value("from_name", "");
  return name.empty() ? email.value("from_email", "") : name;
}

std::string subjectOf(const nlohmann::json& email, std::string_view language) {
  const auto subject = email.value("subject", "");
  return subject.empty() ? std::string(inLanguage(texts::noSubject, language)) : subject;
}

// Hours are rounded to the nearest, so 5.6 hours reads as 6.
std::string waitingText(const std::string& subject, double hoursWaiting, std::string_view language) {
  if (hoursWaiting < 24) {
    return textIn(texts::waitingHours, language,
                  {{"subject", subject}, {"hours", std::to_string(static_cast<int>(std::lround(hoursWaiting)))}});
  }
  // Days are cut down, not rounded: 71 hours gives 2 days. A mail is thus never said to have
  // waited more days than it has.
  return textIn(texts::waitingDays, language,
                {{"subject", subject}, {"days", std::to_string(static_cast<int>(hoursWaiting / 24))}});
}

// "125.000 kr." in the user's language.
std::string money(double value, std::string_view language) {
  // Rounds to whole kroner first, since the grouping below counts digits from the end and would be
  // thrown off by decimals.
  auto digits = std::to_string(static_cast<long long>(std::llround(value)));
  const std::string separator = language == "en" ? "," : language == "sv" ? " " : ".";
  // Works from right to left so that an insertion does not shift the places still to come. For
  // 1234567 the separator goes in at 4 and then at 1, giving 1.234.567. Three digits or fewer
  // start at zero or below and stay as they are.
  for (auto at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), separator);
  return digits + " kr.";
}

// Reads marks from the last markHours hours, the same window the waiting counts use. A mail hidden
// from the lists is therefore left out of those counts too, and both return once the mark is too
// old.
std::set<std::string> markedIds(Connection& connection, const Identity& identity, TimePoint now) {
  const auto ids = markedSince(connection, identity, std::nullopt, now - hours(markHours));
  return {ids.begin(), ids.end()};
}

// The statement's first two placeholders must be the user and the tenant, and the values in more
// follow in the order their question marks appear. The result of step is not needed, because a
// COUNT without grouping yields one row even when nothing matches.
std::int64_t count(Connection& connection, const std::string& sql, const Identity& identity,
                   const std::vector<std::string>& more = {}) {
  auto row = connection.query(sql);
  row.bind(identity.userId).bind(identity.tenantId);
  for (const auto& value : more) row.bind(value);
  row.step();
  return row.integer(0);
}

// Mail waiting past the reply assistant's threshold: the longer and the more important, the higher.
void addWaitingReplies(std::vector<Candidate>& candidates, const std::vector<WaitingEmail>& waiting,
                       const std::set<std::string>& hidden, std::string_view language) {
  for (const auto& entry : waiting) {
    const auto& email = entry.email;
    const auto id = email["id"].get<std::string>();
    // Mail the user has marked stays out of the priority items, though it is still in the waiting
    // list the caller holds.
    if (hidden.count(id) != 0) continue;
    const auto level = email.value("priority_level", "low");
    const int days = static_cast<int>(entry.hoursWaiting / 24);
    Candidate candidate;
    // Each full day adds 5 up to 20, so waiting stops counting after four days. A high-priority
    // mail waiting 75 hours has three full days and scores 60 + 15 + 15 = 90; a low one under a
    // day stays at 60.
    candidate.score = 60 + std::min(20, days * 5) + (level == "high" ? 15 : level == "medium" ? 5 : 0);
    candidate.key = "email-" + id;
    // Three full days of waiting make the shown priority high even for a low-level mail. This
    // label is separate from the score, which alone decides the order.
    nlohmann::json item{{"id", candidate.key},
                        {"type", "email"},
                        {"emoji", "✉️"},
                        {"priority", level == "high" || days >= 3 ? "high" : "medium"},
                        {"title", textIn(texts::replyTo, language, {{"name", senderName(email)}})},
                        {"subtitle", waitingText(subjectOf(email, language), entry.hoursWaiting, language)},
                        {"waiting_hours", entry.hoursWaiting},
                        {"email_id", id}};
    // With a draft at hand the button opens it instead of starting a new reply, and the draft id
    // is given both on the item and in its action.
    if (entry.draftId) {
      item["draft_id"] = *entry.draftId;
      item["action"] = action(texts::viewDraft, language, "view_draft", {{"email_id", id}, {"draft_id", *entry.draftId}});
    } else {
      item["action"] = action(texts::reply, language, "reply", {{"email_id", id}});
    }
    candidate.item = std::move(item);
    candidates.push_back(std::move(candidate));
  }
}

// Unread high-priority mail of the last day that is not already waiting for a reply.
void addImportantUnread(Connection& connection, const Identity& identity, TimePoint now,
                        std::vector<Candidate>& candidates, const std::set<std::string>& skip,
                        std::string_view language) {
  // The limit applies before the skip check below, so marked or waiting mails among the newest 20
  // use up places and fewer may be added.
  auto rows = connection.query(
      "SELECT id, subject, from_name, from_email, received_at FROM emails WHERE user_id = ? AND tenant_id = ? "
      "AND folder = 'inbox' AND direction = 'incoming' AND is_read = 0 AND priority_level = 'high' "
      "AND received_at >= ? ORDER BY received_at DESC LIMIT 20");
  // Times are compared as text, which works only while received_at is stored in the same sortable
  // form that formatIsoTime writes.
  rows.bind(identity.userId).bind(identity.tenantId).bind(formatIsoTime(now - hours(24)));
  while (rows.step()) {
    const auto id = rows.text(0);
    // A mail already added as a waiting reply would otherwise appear twice under the same key.
    if (skip.count(id) != 0) continue;
    // Wrapped in the field names the mail helpers read, so a missing subject or sender name gets
    // the same fallback as in the waiting replies.
    const nlohmann::json email{{"subject", rows.text(1)}, {"from_name", rows.text(2)}, {"from_email", rows.text(3)}};
    Candidate candidate;
    // Below the 60 that a waiting reply starts from, so an unread mail never outranks one that
    // awaits an answer.
    candidate.score = 55;
    candidate.key = "email-" + id;
    candidate.item = {{"id", candidate.key},
                      {"type", "email"},
                      {"emoji", "🔥"},
                      {"priority", "high"},
                      {"title", subjectOf(email, language)},
                      {"subtitle", senderName(email)},
                      {"email_id", id},
                      {"action", action(texts::view, language, "reply", {{"email_id", id}})}};
    candidates.push_back(std::move(candidate));
  }
}

// Open tasks due today or overdue; overdue ones weigh more the longer they wait.
int addTasks(Connection& connection, const Identity& identity, const UserTimeZone& zone, CivilDate today,
             std::vector<Candidate>& candidates, std::string_view language, int& overdue) {
  // Tasks without any due time are left out in the query; those due later are read and dropped by
  // the group check, because where today ends depends on the user's time zone.
  auto rows = connection.query(
      "SELECT id, title, due_date, due_at, priority FROM tasks WHERE user_id = ? AND tenant_id = ? "
      "AND status = 'pending' AND deleted_at IS NULL AND archived_at IS NULL "
      "AND (due_date IS NOT NULL OR due_at IS NOT NULL)");
  rows.bind(identity.userId).bind(identity.tenantId);
  int dueToday = 0;
  while (rows.step()) {
    const tasks::Due due{rows.optionalText(2), rows.optionalText(3)};
    const auto group = tasks::dueGroup(due, zone, today);
    if (group != tasks::DueGroup::overdue && group != tasks::DueGroup::today) continue;
    const auto day = tasks::dueDay(due, zone);
    const auto id = rows.text(0);
    const auto priority = rows.text(4);
    Candidate candidate;
    candidate.key = "task-" + id;
    std::string subtitle;
    if (group == tasks::DueGroup::overdue) {
      ++overdue;
      // Whole calendar days in the user's zone, not spans of 24 hours. A task without a day to
      // count from is taken as one day late.
      const auto late = day ? (std::chrono::sys_days(today) - std::chrono::sys_days(*day)).count() : 1;
      // Three points a day up to 15: two days late gives 76, five days or more gives 85. Even one
      // day late, at 73, stands above the 62 or 72 of a task due today.
      candidate.score = 70 + static_cast<int>(std::min<long>(15, late * 3));
      subtitle = textIn(texts::taskOverdue, language, {{"date", day ? formatCivilDate(*day) : std::string()}});
    } else {
      ++dueToday;
      candidate.score = 62;
      subtitle = std::string(inLanguage(texts::taskDueToday, language));
    }
    // Added after the cap, so importance still separates two long-overdue tasks: 95 against 85.
    if (priority == "high") candidate.score += 10;
    candidate.item = {{"id", candidate.key},
                      {"type", "task"},
                      {"emoji", "✅"},
                      {"priority", priority == "high" || group == tasks::DueGroup::overdue ? "high" : "medium"},
                      {"title", rows.text(1)},
                      {"subtitle", subtitle},
                      {"task_id", id},
                      {"action", action(texts::viewTask, language, "view_task", {{"task_id", id}})}};
    candidates.push_back(std::move(candidate));
  }
  return dueToday;
}

void addMeetings(const std::vector<Meeting>& meetings, const UserTimeZone& zone, TimePoint now,
                 std::vector<Candidate>& candidates, std::string_view language) {
  for (const auto& meeting : meetings) {
    // Time since the start of the meeting's own day in the user's zone, so the text shows local
    // time and not UTC.
    const auto local = meeting.start - zone.startOf(zone.dateOf(meeting.start));
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(local).count();
    const auto twoDigits = [](long long value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    // A start 545 minutes into the day gives 9 and 5, shown as 09:05.
    const auto time = twoDigits((minutes / 60) % 24) + ":" + twoDigits(minutes % 60);
    // A meeting that has already begun gives a negative difference and so also gets the higher
    // score. At 78 it can still be passed by an important mail that has waited a day or by an
    // overdue task with high priority.
    Candidate candidate;
    // Soon means now: a meeting in the next three hours comes before most mail.
    candidate.score = meeting.start - now <= hours(3) ? 78 : 58;
    candidate.key = "meeting-" + meeting.id;
    // The label follows from the score, so the 70 here has to stay between the two meeting scores.
    candidate.item = {{"id", candidate.key},
                      {"type", "meeting"},
                      {"emoji", "📅"},
                      {"priority", candidate.score >= 70 ? "high" : "medium"},
                      {"title", meeting.title},
                      {"subtitle", textIn(texts::meetingAt, language, {{"time", time}})},
                      {"action", action(texts::viewCalendar, language, "view_calendar", {})}};
    if (meeting.emailId) candidate.item["email_id"] = *meeting.emailId;
    candidates.push_back(std::move(candidate));
  }
}

struct ActiveDeal {
  std::string id;
  std::string title;
  std::string stage;
  double value = 0;
  // Empty when no score is stored, which is not the same as a score of zero: only a known low
  // score raises an alert.
  std::optional<double> health;
  TimePoint lastNews;
};

// The subqueries fall back to an empty text because SQLite's MAX over several arguments is NULL as
// soon as one of them is, and a deal without mail or signals would lose its other dates. An empty
// text sorts before any date, so it never wins.
std::vector<ActiveDeal> activeDeals(Connection& connection, const Identity& identity) {
  // The last news of a deal: its newest linked mail, signal or stage move, else its creation.
  auto rows = connection.query(
      "SELECT d.id, d.title, d.stage, COALESCE(d.value, 0), d.health_score, MAX(d.created_at, d.stage_changed_at, "
      "COALESCE((SELECT MAX(e.received_at) FROM deal_emails de JOIN emails e ON e.id = de.email_id "
      "WHERE de.deal_id = d.id), ''), "
      "COALESCE((SELECT MAX(s.signal_at) FROM deal_signals s WHERE s.deal_id = d.id), '')) "
      "FROM deals d WHERE d.user_id = ? AND d.tenant_id = ? AND d.archived_at IS NULL "
      "AND d.stage NOT IN ('afsluttet', 'tabt') ORDER BY d.created_at, d.seq");
  rows.bind(identity.userId).bind(identity.tenantId);
  std::vector<ActiveDeal> deals;
  while (rows.step()) {
    ActiveDeal deal{rows.text(0), rows.text(1), rows.text(2), rows.real(3), std::nullopt, {}};
    if (!rows.isNull(4)) deal.health = rows.real(4);
    // A time that can't be parsed becomes the epoch, which makes the deal count as quiet for a
    // very long time instead of dropping it.
    deal.lastNews = mail::parseIsoTime(rows.text(5)).value_or(TimePoint{});
    deals.push_back(std::move(deal));
  }
  return deals;
}

nlohmann::json dealItem(const std::string& key, const ActiveDeal& deal, const std::string& title,
                        const std::string& subtitle, const char* priority, std::string_view language) {
  return {{"id", key},
          {"type", "deal"},
          {"emoji", "💼"},
          {"priority", priority},
          {"title", title},
          {"subtitle", subtitle},
          {"deal_id", deal.id},
          {"action", action(texts::viewDeal, language, "view_deal", {{"deal_id", deal.id}})}};
}

// Spliced into the statement as text, since one placeholder binds one value and not a list. It has
// to remain a fixed list with its own quotes and parentheses.
constexpr const char* positiveSignals =
    "('positive_response', 'budget_confirmed', 'meeting_booked', 'price_discussion', 'timeline_mention', "
    "'decision_maker', 'urgency')";

// The two lists end up in different places: alerts form their own section, while the competitor
// entries join the general insights.
struct DealNews {
  nlohmann::json alerts = nlohmann::json::array();
  nlohmann::json competitorInsights = nlohmann::json::array();
};

// Deals gone quiet, deals with buying signals of the last two days, and deals in poor health.
DealNews addDeals(Connection& connection, const Identity& identity, TimePoint now, const std::vector<ActiveDeal>& deals,
                  std::vector<Candidate>& candidates, std::string_view language) {
  DealNews news;
  const auto recent = formatIsoTime(now - hours(48));
  for (const auto& deal : deals) {
    // Whole days, cut down: news 71 hours ago counts as 2 days.
    const auto quietDays = std::chrono::duration_cast<hours>(now - deal.lastNews).count() / 24;
    if (quietDays >= quietDealDays) {
      Candidate candidate;
      // A deal worth 50000 or more gets 10 extra, and each day past quietDealDays adds one, up to
      // 10. A deal of 120000 that is four days past the limit scores 50 + 10 + 4 = 64.
      candidate.score = 50 + (deal.value >= 50000 ? 10 : 0) + static_cast<int>(std::min<long>(10, quietDays - quietDealDays));
      candidate.key = "deal-quiet-" + deal.id;
      candidate.item = dealItem(candidate.key, deal, textIn(texts::dealQuietTitle, language, {{"title", deal.title}}),
                                textIn(texts::dealQuiet, language, {{"days", std::to_string(quietDays)}}), "medium",
                                language);
      candidates.push_back(std::move(candidate));
    }
    auto signals = connection.query(std::string("SELECT signal_type, description, email_id FROM deal_signals "
                                                "WHERE deal_id = ? AND user_id = ? AND signal_at >= ? AND signal_type IN ") +
                                    positiveSignals + " ORDER BY signal_at DESC, signal_strength DESC");
    signals.bind(deal.id).bind(identity.userId).bind(recent);
    int positive = 0;
    std::string description;
    while (signals.step()) {
      // Keeps the text of the first row, the newest signal and the strongest among equals, while
      // the loop runs on to count the rest.
      if (positive++ == 0) description = signals.text(1);
    }
    if (positive > 0) {
      const auto title = textIn(texts::dealSignalTitle, language, {{"title", deal.title}});
      // Two signals within 48 hours turn a buying signal into a hot deal, and the same limit sets
      // the item's priority to high.
      news.alerts.push_back({{"type", positive >= 2 ? "hot_deal" : "buying_signal"},
                             {"title", title},
                             {"subtitle", description},
                             {"deal_id", deal.id},
                             {"action", action(texts::viewDeal, language, "view_deal", {{"deal_id", deal.id}})}});
      Candidate candidate;
      // One signal gives 61, two give 64, and from four on the score stays at 68.
      candidate.score = 58 + std::min(10, positive * 3);
      candidate.key = "deal-signal-" + deal.id;
      candidate.item = dealItem(candidate.key, deal, title, description, positive >= 2 ? "high" : "medium", language);
      candidates.push_back(std::move(candidate));
    }
    // Poor health raises an alert but no candidate, so on its own it does not compete for a place
    // among the priority items.
    if (deal.health && *deal.health < 40) {
      news.alerts.push_back({{"type", "low_health"},
                             {"title", deal.title},
                             {"subtitle", inLanguage(texts::dealLowHealth, language)},
                             {"deal_id", deal.id},
                             {"action", action(texts::viewDeal, language, "view_deal", {{"deal_id", deal.id}})}});
    }
    // Looks back seven days instead of two and takes just the newest mention, so a deal yields at
    // most one such insight.
    auto competitor = connection.query(
        "SELECT email_id FROM deal_signals WHERE deal_id = ? AND user_id = ? AND signal_type = 'competitor_mention' "
        "AND signal_at >= ? ORDER BY signal_at DESC LIMIT 1");
    if (competitor.bind(deal.id).bind(identity.userId).bind(formatIsoTime(now - hours(24 * 7))).step()) {
      nlohmann::json insight{{"type", "competitor_mention"},
                             {"text", textIn(texts::competitorMention, language, {{"title", deal.title}})},
                             {"icon", "alert-triangle"},
                             {"deal_ids", {deal.id}},
                             {"action", action(texts::viewDeal, language, "view_deal", {{"deal_id", deal.id}})}};
      if (const auto email = competitor.optionalText(0)) insight["email_id"] = *email;
      news.competitorInsights.push_back(std::move(insight));
    }
  }
  // Low health first: it is the alert that most needs the user.
  std::stable_sort(news.alerts.begin(), news.alerts.end(), [](const auto& left, const auto& right) {
    // Ranks only low health against the rest. The sort is stable, so within both groups the alerts
    // stay in the order of the deals.
    return left["type"] == "low_health" && right["type"] != "low_health";
  });
  return news;
}

nlohmann::json pipelineOf(const std::vector<ActiveDeal>& deals, std::string_view language) {
  nlohmann::json stages = nlohmann::json::object();
  double total = 0;
  for (const auto& deal : deals) {
    auto& stage = stages[deal.stage];
    // Indexing a stage for the first time creates a null entry, which has to become a zeroed
    // object before the additions below can read numbers from it.
    if (stage.is_null()) stage = {{"count", 0}, {"value", 0.0}};
    stage["count"] = stage["count"].get<int>() + 1;
    stage["value"] = stage["value"].get<double>() + deal.value;
    total += deal.value;
  }
  // With no deals the summary is empty text instead of a sentence about zero deals; the totals are
  // still present as zeros.
  return {{"stages", std::move(stages)},
          {"total_deals", deals.size()},
          {"total_value", total},
          {"summary_text", deals.empty() ? std::string()
                                         : textIn(texts::pipelineSummary, language,
                                                  {{"count", std::to_string(deals.size())}, {"value", money(total, language)}})}};
}

// Mail of the last two days about what the user follows: a customer with an open deal, or
// anything urgent.
nlohmann::json watcherMatches(Connection& connection, const Identity& identity, TimePoint now,
                              const std::set<std::string>& hidden, std::string_view language) {
  // Picks the newest open deal that either has this mail linked or whose customer has the sender's
  // address, ignoring case. The LEFT JOIN keeps deals without a customer, which can still match
  // through a linked mail.
  auto rows = connection.query(
      "SELECT e.id, e.subject, e.from_name, e.from_email, e.priority_level, "
      "(SELECT d.title FROM deals d LEFT JOIN customers c ON c.id = d.customer_id "
      " WHERE d.user_id = e.user_id AND d.archived_at IS NULL AND d.stage NOT IN ('afsluttet', 'tabt') "
      " AND (EXISTS (SELECT 1 FROM deal_emails de WHERE de.deal_id = d.id AND de.email_id = e.id) "
      "      OR lower(c.email) = lower(e.from_email)) ORDER BY d.created_at DESC LIMIT 1) "
      "FROM emails e WHERE e.user_id = ? AND e.tenant_id = ? AND e.folder = 'inbox' AND e.direction = 'incoming' "
      "AND e.received_at >= ? ORDER BY e.received_at DESC LIMIT 200");
  rows.bind(identity.userId).bind(identity.tenantId).bind(formatIsoTime(now - hours(48)));
  nlohmann::json matches = nlohmann::json::array();
  // Up to 200 mails are read to find five, because the filtering on marks and reasons happens in
  // this loop.
  while (rows.step() && matches.size() < 5) {
    const auto id = rows.text(0);
    if (hidden.count(id) != 0) continue;
    nlohmann::json names = nlohmann::json::array();
    if (const auto deal = rows.optionalText(5)) names.push_back(textIn(texts::watchedDeal, language, {{"title", *deal}}));
    if (rows.text(4) == "high") names.push_back(inLanguage(texts::watchedUrgent, language));
    // A mail with neither a deal nor high priority has no reason to be listed. One with both gets
    // two names, the deal first.
    if (names.empty()) continue;
    const nlohmann::json email{{"subject", rows.text(1)}, {"from_name", rows.text(2)}, {"from_email", rows.text(3)}};
    matches.push_back({{"email_id", id},
                       {"subject", subjectOf(email, language)},
                       {"sender_name", senderName(email)},
                       {"watcher_names", std::move(names)},
                       {"priority_level", rows.text(4)}});
  }
  return matches;
}

// Also hands the full name back through userName, which the caller puts in the record. Without a
// user row it stays as passed in, here empty.
std::string greetingOf(Connection& connection, const Identity& identity, TimePoint now, const UserTimeZone& zone,
                       std::string_view language, std::string& userName) {
  auto user = connection.query("SELECT name FROM users WHERE id = ? AND tenant_id = ?");
  if (user.bind(identity.userId).bind(identity.tenantId).step()) userName = user.text(0);
  const auto hour = std::chrono::duration_cast<hours>(now - zone.startOf(zone.dateOf(now))).count();
  const auto& greeting = hour >= 5 && hour < 12 ? texts::goodMorning : hour >= 12 && hour < 18 ? texts::goodAfternoon
                                                                                               : texts::goodEvening;
  // Cuts at the first space. Without a space find returns npos and substr keeps the whole name; an
  // empty name leaves just the greeting and the exclamation mark.
  const auto firstName = userName.substr(0, userName.find(' '));
  return std::string(inLanguage(greeting, language)) + (firstName.empty() ? "" : ", " + firstName) + "!";
}

}  // namespace

// Falls back both when no zone is stored and when the stored name is not recognised. The fallback
// is dereferenced directly, so its name must be one that UserTimeZone knows.
UserTimeZone zoneOf(Connection& connection, const Identity& identity) {
  auto row = connection.query("SELECT time_zone FROM user_time_zones WHERE user_id = ?");
  if (row.bind(identity.userId).step()) {
    if (auto zone = UserTimeZone::named(row.text(0))) return *zone;
  }
  return *UserTimeZone::named(UserTimeZone::fallbackName());
}

nlohmann::json buildBriefing(Connection& connection, const Identity& identity, TimePoint now,
                             const UserTimeZone& zone, const std::string& language) {
  const auto today = zone.dateOf(now);
  const auto settings = readSettings(connection, identity);
  const auto hidden = markedIds(connection, identity, now);

  std::vector<Candidate> candidates;
  const auto waiting = waitingEmails(connection, identity, now, settings.hoursThreshold, language, 50);
  addWaitingReplies(candidates, waiting, hidden, language);
  // Starts from the marked mails and adds the waiting ones, so each mail can become at most one
  // candidate.
  std::set<std::string> skip = hidden;
  for (const auto& entry : waiting) skip.insert(entry.email["id"].get<std::string>());
  addImportantUnread(connection, identity, now, candidates, skip, language);
  int overdueTasks = 0;
  const int dueToday = addTasks(connection, identity, zone, today, candidates, language, overdueTasks);
  const auto meetings = todaysMeetings(connection, identity, zone, now);
  addMeetings(meetings, zone, now, candidates, language);
  const auto deals = activeDeals(connection, identity);
  auto dealNews = addDeals(connection, identity, now, deals, candidates, language);

  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& left, const Candidate& right) {
    // Equal scores are ordered by key, so the same data gives the same list however the rows
    // arrive, and the cut below does not change between builds.
    return left.score != right.score ? left.score > right.score : left.key < right.key;
  });
  nlohmann::json priorityItems = nlohmann::json::array();
  for (auto& candidate : candidates) {
    if (priorityItems.size() >= maxPriorityItems) break;
    // Moves the item out, so candidates must not be read after this loop.
    priorityItems.push_back(std::move(candidate.item));
  }

  nlohmann::json insights = nlohmann::json::array();
  // One waiting mail is already covered by its own priority item, so the insight starts at two.
  if (waiting.size() >= 2) {
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& entry : waiting) {
      if (ids.size() < 10) ids.push_back(entry.email["id"]);
    }
    // The first id must be read before ids is moved into the next field; a braced list is
    // evaluated from left to right, so email_id has to stay ahead of email_ids. The count covers
    // all waiting mails in the list, even when just ten ids are sent.
    insights.push_back({{"type", "slow_response"},
                        {"text", textIn(texts::slowResponse, language,
                                        {{"count", std::to_string(waiting.size())},
                                         {"hours", std::to_string(settings.hoursThreshold)}})},
                        {"icon", "clock"},
                        {"email_id", ids[0]},
                        {"email_ids", std::move(ids)},
                        {"action", action(texts::view, language, "view_inbox", {})}});
  }
  for (auto& insight : dealNews.competitorInsights) insights.push_back(std::move(insight));
  int closing = 0;
  double closingValue = 0;
  nlohmann::json closingIds = nlohmann::json::array();
  for (const auto& deal : deals) {
    if (deal.stage != "aftale" && deal.stage != "betaling") continue;
    ++closing;
    closingValue += deal.value;
    closingIds.push_back(deal.id);
  }
  // The limit applies to the sum, so two deals of 30000 qualify together though neither would
  // alone.
  if (closing > 0 && closingValue >= 50000) {
    insights.push_back({{"type", "high_value_deals"},
                        {"text", textIn(texts::highValueDeals, language,
                                        {{"count", std::to_string(closing)}, {"value", money(closingValue, language)}})},
                        {"icon", "trending-up"},
                        {"deal_ids", std::move(closingIds)}});
  }
  // Numbered after all insights are in, so the ids have no gaps. They are positions in this build
  // and may mean another insight in the next one.
  for (std::size_t index = 0; index < insights.size(); ++index) insights[index]["id"] = "insight-" + std::to_string(index);

  // The two waiting counts cover the last seven days and ignore the user's hour threshold, so they
  // can differ from the number of waiting mails in the insight.
  const auto waitingWeek = formatIsoTime(now - hours(24 * 7));
  const auto since = formatIsoTime(now - hours(markHours));
  // The values are bound by position: the week's start for the received time, then the mark
  // window's start. The labelled count adds its condition at the end, so the label must come last
  // in its list of values.
  const std::string waitingBase =
      "SELECT COUNT(*) FROM emails e WHERE e.user_id = ? AND e.tenant_id = ? AND e.folder = 'inbox' "
      "AND e.direction = 'incoming' AND e.is_replied = 0 AND e.received_at >= ? "
      "AND NOT EXISTS (SELECT 1 FROM handled_emails h WHERE h.user_id = e.user_id AND h.email_id = e.id "
      "AND h.created_at >= ?)";
  nlohmann::json stats{
      {"emails_waiting", count(connection,
                               waitingBase + " AND EXISTS (SELECT 1 FROM email_labels l WHERE l.email_seq = e.seq "
                                             "AND l.label = ?)",
                               identity, {waitingWeek, since, assistant::kLabelToRespond})},
      {"emails_waiting_all", count(connection, waitingBase, identity, {waitingWeek, since})},
      {"drafts_ready", count(connection,
                             "SELECT COUNT(*) FROM email_drafts WHERE user_id = ? AND tenant_id = ? AND status = 'draft'",
                             identity)},
      {"active_deals", deals.size()},
      {"unread_emails", count(connection,
                              "SELECT COUNT(*) FROM emails WHERE user_id = ? AND tenant_id = ? AND folder = 'inbox' "
                              "AND direction = 'incoming' AND is_read = 0",
                              identity)},
      {"tasks_due_today", dueToday},
      {"tasks_overdue", overdueTasks},
      {"meetings_today", meetings.size()},
  };

  std::string userName;
  // Has to run before the record is put together, since it fills userName.
  const auto greeting = greetingOf(connection, identity, now, zone, language, userName);
  return {{"generated_at", formatIsoTime(now)},
          {"briefing_date", formatCivilDate(today)},
          {"greeting", greeting},
          {"user_name", userName},
          {"priority_items", std::move(priorityItems)},
          {"insights", std::move(insights)},
          {"deal_alerts", std::move(dealNews.alerts)},
          {"watcher_matches", watcherMatches(connection, identity, now, hidden, language)},
          {"pipeline", pipelineOf(deals, language)},
          {"stats", std::move(stats)},
          {"cached", false}};
}

// Gives nothing unless the stored record has the asked language, is no older than maxAge and does
// not lie in the future. Age is judged by the generated_at column, not by the field inside the
// record.
std::optional<nlohmann::json> cachedBriefing(Connection& connection, const Identity& identity,
                                             const std::string& language, TimePoint now, std::chrono::seconds maxAge) {
  auto row = connection.query(
      "SELECT briefing FROM daily_briefings WHERE user_id = ? AND tenant_id = ? AND language = ? AND generated_at >= ? "
      "AND generated_at <= ?");
  if (!row.bind(identity.userId).bind(identity.tenantId).bind(language).bind(formatIsoTime(now - maxAge))
           .bind(formatIsoTime(now)).step()) {
    return std::nullopt;
  }
  // Parsing is told not to throw; broken text gives a discarded value, which is not an object and
  // so counts as no stored record.
  auto briefing = nlohmann::json::parse(row.text(0), nullptr, false);
  if (!briefing.is_object()) return std::nullopt;
  // A fresh record still expires at the user's midnight: one built at 23:50 and read at 00:05 is
  // only 15 minutes old but carries yesterday's date. The zone is read anew, so a changed time
  // zone can have the same effect.
  if (briefing.value("briefing_date", "") != formatCivilDate(zoneOf(connection, identity).dateOf(now))) return std::nullopt;
  // Set on the returned copy; the stored text keeps the false it was built with.
  briefing["cached"] = true;
  return briefing;
}

// Keeps one record per user, so storing it in another language replaces the earlier one, and
// switching back finds nothing to reuse.
void storeBriefing(Connection& connection, const Identity& identity, const std::string& language,
                   const nlohmann::json& briefing, TimePoint now) {
  connection
      .query("INSERT INTO daily_briefings (user_id, tenant_id, language, briefing, generated_at) VALUES (?, ?, ?, ?, ?) "
             "ON CONFLICT (user_id) DO UPDATE SET language = excluded.language, briefing = excluded.briefing, "
             "generated_at = excluded.generated_at")
      .bind(identity.userId).bind(identity.tenantId).bind(language).bind(briefing.dump()).bind(formatIsoTime(now)).run();
}

// Afterwards cachedBriefing finds no row until a new record is stored. Deleting when there is none
// is not an error.
void forgetBriefing(Connection& connection, const Identity& identity) {
  connection.query("DELETE FROM daily_briefings WHERE user_id = ? AND tenant_id = ?")
      .bind(identity.userId).bind(identity.tenantId).run();
}

}  // namespace norva::briefing
