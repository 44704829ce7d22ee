#include <gtest/gtest.h>

#include "assistant/meeting_times.h"

namespace norva::assistant {
namespace {

using std::chrono::minutes;

CivilDate date(int year, unsigned month, unsigned day) {
  return CivilDate{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
}

std::string shown(const std::vector<ProposedTime>& times) {
  std::string text;
  for (const auto& time : times) {
    const auto minutesOfDay = time.timeOfDay.count();
    text += (text.empty() ? "" : " ") + std::to_string(static_cast<unsigned>(time.date.month())) + "/" +
            std::to_string(static_cast<unsigned>(time.date.day())) + "@" + std::to_string(minutesOfDay / 60) + ":" +
            (minutesOfDay % 60 < 10 ? "0" : "") + std::to_string(minutesOfDay % 60);
  }
  return text;
}

// Written on Monday 10 March 2025.
TEST(MeetingTimesTest, ProposalsInDanishAndEnglish) {
  const auto written = date(2025, 3, 10);
  for (const auto& [text, expected] : std::vector<std::pair<const char*, const char*>>{
           {"Jeg kan torsdag d. 13. marts kl. 10.30 eller fredag d. 14. marts kl. 14.00.", "3/13@10:30 3/14@14:00"},
           {"Passer det onsdag kl. 9?", "3/12@9:00"},
           {"Skal vi sige i morgen kl. 13.30?", "3/11@13:30"},
           {"Torsdag kl. 10 eller kl. 14 passer mig.", "3/13@10:00 3/13@14:00"},
           {"I could do Thursday 13 March at 10:30 or Friday 14 March at 14:00 (Copenhagen time).",
            "3/13@10:30 3/14@14:00"},
           {"Would March 20 at 2pm work?", "3/20@14:00"},
           {"Tuesday at 2pm suits me.", "3/11@14:00"},
           {"Shall we say tomorrow at 9:15?", "3/11@9:15"},
           // A date a long way back is next year's.
           {"Can we meet 2 January at 10:00?", "1/2@10:00"},
           // Times without a day, and days without a time, propose nothing.
           {"Mødet varer fra kl. 10 til kl. 11.", ""},
           {"Vi ses torsdag.", ""},
           {"Fakturaen forfalder 14. marts.", ""},
           {"Meeting at 14 March.", ""},
       }) {
    EXPECT_EQ(shown(findProposedTimes(text, written)), expected) << text;
  }
  EXPECT_EQ(findProposedTimes("Can we meet 2 January at 10:00?", written).front().date, date(2026, 1, 2));
}

TEST(MeetingTimesTest, LengthAndPlace) {
  EXPECT_EQ(findMeetingLength("Et møde på 45 minutter"), minutes(45));
  EXPECT_EQ(findMeetingLength("just half an hour"), minutes(30));
  EXPECT_EQ(findMeetingLength("Vi har 2 min"), std::nullopt);
  EXPECT_EQ(findMeetingLength("Kan vi mødes?"), std::nullopt);
  EXPECT_EQ(findMeetingPlace("Vi kan tage det på Teams"), "Microsoft Teams");
  EXPECT_EQ(findMeetingPlace("Zoom link follows"), "Zoom");
  EXPECT_EQ(findMeetingPlace("hos os"), "");
}

}  // namespace
}  // namespace norva::assistant
