#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "assistant/threads.h"

namespace norva::assistant {
namespace {

using std::chrono::hours;
constexpr const char* kUser = "anna@nordlys-studio.dk";
const auto kStart = std::chrono::system_clock::time_point{} + hours(24 * 20000);

ThreadMessage message(std::string id, std::string subject, std::string from,
                      std::vector<std::string> to, int hour, std::string inReplyTo = "") {
  ThreadMessage item;
  item.id = id;
  item.message_id = "<" + id + "@mail>";
  item.in_reply_to = inReplyTo.empty() ? "" : "<" + inReplyTo + "@mail>";
  item.subject = std::move(subject);
  item.from_email = std::move(from);
  item.recipients = std::move(to);
  item.received_at = kStart + hours(hour);
  item.direction = item.from_email == kUser ? "outgoing" : "incoming";
  return item;
}

// Which messages share a thread, as groups of indexes in input order.
std::vector<std::vector<int>> groupsOf(const std::vector<ThreadAssignment>& assignments) {
  std::vector<std::vector<int>> groups;
  std::vector<std::string> ids;
  for (int i = 0; i < static_cast<int>(assignments.size()); ++i) {
    const auto found = std::find(ids.begin(), ids.end(), assignments[i].thread_id);
    if (found == ids.end()) {
      ids.push_back(assignments[i].thread_id);
      groups.push_back({i});
    } else {
      groups[found - ids.begin()].push_back(i);
    }
  }
  return groups;
}

TEST(AssistantThreads, GroupsConversationsByReplyChainSubjectAndPeople) {
  const std::string lene = "Lene Holm <lene@bageriet-surdej.dk>";
  const std::string james = "james@harbourcoffee.co.uk";
  struct Case {
    const char* name;
    std::vector<ThreadMessage> messages;
    std::vector<std::vector<int>> groups;
  };
  const std::vector<Case> cases{
      {"reply chain by In-Reply-To, even with a changed subject",
       {message("q", "Påskemenu", lene, {kUser}, 0),
        message("a", "SV: Påskemenu", kUser, {lene}, 2, "q"),
        message("f", "Nyt spørgsmål", lene, {kUser}, 5, "a")},
       {{0, 1, 2}}},
      {"Danish and English prefixes without headers",
       {message("1", "Tilbud på ny hjemmeside", james, {kUser}, 0),
        message("2", "SV: Tilbud på ny hjemmeside", kUser, {james}, 1),
        message("3", "Re: SV: Tilbud på ny hjemmeside", james, {kUser}, 2),
        message("4", "VS: Tilbud på ny hjemmeside", kUser, {james, "mette@nordlys-studio.dk"}, 3),
        message("5", "Sv:  tilbud på NY hjemmeside", james, {kUser}, 4),
        message("6", "Fwd: Re[2]: Tilbud på ny hjemmeside", james, {kUser}, 5),
        message("7", "Fw: Tilbud på ny hjemmeside", james, {kUser}, 6)},
       {{0, 1, 2, 3, 4, 5, 6}}},
      {"same subject, different people stay apart",
       {message("1", "Tilbud", lene, {kUser}, 0), message("2", "Tilbud", james, {kUser}, 1),
        message("3", "SV: Tilbud", kUser, {lene}, 2),
        message("4", "Re: Tilbud", kUser, {james}, 3)},
       {{0, 2}, {1, 3}}},
      {"a repeated subject without a prefix is no conversation",
       {message("1", "Ugens nyheder", "nyt@designbrevet.dk", {kUser}, 0),
        message("2", "Ugens nyheder", "nyt@designbrevet.dk", {kUser}, 24 * 7)},
       {{0}, {1}}},
      {"a forward to a colleague starts a new thread",
       {message("1", "Faktura 2025-118", "birgitte@regnskabsstuen.dk", {kUser}, 0),
        message("2", "Fwd: Faktura 2025-118", kUser, {"mette@nordlys-studio.dk"}, 1)},
       {{0}, {1}}},
      {"a reply arriving before its parent in the input",
       {message("a", "Re: Launch", kUser, {james}, 3, "q"),
        message("q", "Launch", james, {kUser}, 1)},
       {{0, 1}}},
      {"an unknown In-Reply-To falls back to the subject",
       {message("1", "Logo", lene, {kUser}, 0),
        message("2", "SV: Logo", kUser, {lene}, 1, "elsewhere")},
       {{0, 1}}},
      {"a bare prefix has no subject to match",
       {message("1", "Re:", lene, {kUser}, 0), message("2", "Re:", lene, {kUser}, 1)},
       {{0}, {1}}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(groupsOf(assignThreads(testCase.messages, kUser)), testCase.groups);
  }
}

TEST(AssistantThreads, CountsAndLastDirectionComeFromTheNewestMessage) {
  const std::string lene = "lene@bageriet-surdej.dk";
  // Given out of time order: the answer by the user is the newest.
  const std::vector<ThreadMessage> messages{
      message("a", "SV: Logo", kUser, {lene}, 5, "q"), message("q", "Logo", lene, {kUser}, 1),
      message("x", "Faktura", "faktura@nordhost.dk", {kUser}, 2)};
  const auto threads = assignThreads(messages, kUser);
  EXPECT_EQ(threads[0].thread_id, threads[1].thread_id);
  EXPECT_EQ(threads[0].thread_count, 2);
  EXPECT_EQ(threads[1].last_message_direction, "outgoing");
  EXPECT_EQ(threads[2].thread_count, 1);
  EXPECT_EQ(threads[2].last_message_direction, "incoming");

  // The id is named after the first message, so adding a later reply keeps it.
  auto more = messages;
  more.push_back(message("f", "SV: SV: Logo", lene, {kUser}, 9, "a"));
  const auto again = assignThreads(more, kUser);
  EXPECT_EQ(again[1].thread_id, threads[1].thread_id);
  EXPECT_EQ(again[3].thread_count, 3);
  EXPECT_EQ(again[0].last_message_direction, "incoming");
}

TEST(AssistantThreads, NormalisesSubjects) {
  EXPECT_EQ(normaliseSubject("SV: Re:  Tilbud   på  HJEMMESIDE "), "tilbud på hjemmeside");
  EXPECT_EQ(normaliseSubject("Fwd: Fw: VS: AW: Status"), "status");
  EXPECT_EQ(normaliseSubject("Revision af tekster"), "revision af tekster");
  EXPECT_EQ(normaliseSubject("Svar på tilbud"), "svar på tilbud");
  EXPECT_EQ(normaliseSubject("ØKONOMI: Årsregnskab"), "økonomi: årsregnskab");
}

}  // namespace
}  // namespace norva::assistant
