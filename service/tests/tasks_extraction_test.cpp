// Requests with deadlines in the five mail languages become proposed tasks with the right day.
#include <gtest/gtest.h>

#include "assistant/task_extraction.h"

namespace norva::assistant {
namespace {

CivilDate day(const char* text) { return *parseCivilDate(text); }

// Received on Tuesday 15 December 2026.
const CivilDate tuesday = day("2026-12-15");

// The language is never passed to extractTasks, which has only the subject, the body and the day
// received. The field here serves the failure messages.
TEST(TaskExtractionTest, DeadlineWordsAndDatesInFiveLanguages) {
  struct Case {
    const char* language;
    const char* body;
    const char* due;       // nullptr: a task without a deadline
    const char* contains;  // a piece of the proposed description
  };
  // Days count from the Tuesday of arrival, so Friday is three days on, the 18th. A date without a
  // year takes the next one to come: 8 January has passed in 2026 and so means 2027. Day and month
  // may be words, "23.12." or an ISO date.
  const Case cases[] = {
      {"da", "Hej Anna\n\nKan du sende tilbuddet inden fredag? Vi skal bruge det til bestyrelsen.\n\nMvh Lene",
       "2026-12-18", "Kan du sende tilbuddet inden fredag?"},
      {"da", "Vil du give besked om leveringen senest den 20. december.", "2026-12-20", "leveringen"},
      {"da", "Husk at betale fakturaen inden i morgen.", "2026-12-16", "betale fakturaen"},
      {"en", "Hi Anna, could you send the signed contract by Friday? Thanks!", "2026-12-18", "signed contract"},
      {"en", "Please confirm the order no later than December 22.", "2026-12-22", "confirm the order"},
      {"en", "Can you review the draft before the 8th of January 2027?", "2027-01-08", "review the draft"},
      {"sv", "Hej! Kan du skicka offerten före fredag?", "2026-12-18", "skicka offerten"},
      {"sv", "Vänligen återkom med priset senast 8 januari.", "2027-01-08", "priset"},  // next year
      {"no", "Kan du sende tilbudet innen fredag?", "2026-12-18", "sende tilbudet"},
      {"no", "Vennligst bekreft bestillingen innen 2026-12-21.", "2026-12-21", "bekreft bestillingen"},
      {"de", "Können Sie mir das Angebot bis Freitag schicken?", "2026-12-18", "Angebot"},
      {"de", "Bitte senden Sie die Unterlagen bis spätestens 23.12. zurück.", "2026-12-23", "Unterlagen"},
      {"de", "Kannst du die Rechnung bis zum 30. Dezember prüfen?", "2026-12-30", "Rechnung"},
      {"en", "Could you send me the floor plan when you have a moment?", nullptr, "floor plan"},
  };
  for (const auto& entry : cases) {
    const auto tasks = extractTasks("Spørgsmål", entry.body, tuesday);
    // Exactly one task: the thanks and explanations around a request must not become tasks of
    // their own.
    ASSERT_EQ(tasks.size(), 1u) << entry.language << ": " << entry.body;
    EXPECT_NE(tasks[0].description.find(entry.contains), std::string::npos) << tasks[0].description;
    if (entry.due) {
      // Must hold before the day is read, since a task may have no deadline.
      ASSERT_TRUE(tasks[0].due) << entry.body;
      EXPECT_EQ(formatCivilDate(*tasks[0].due), entry.due) << entry.language << ": " << entry.body;
    } else {
      EXPECT_FALSE(tasks[0].due) << entry.body;
    }
  }
}

TEST(TaskExtractionTest, AWeekdayNamedOnThatWeekdayMeansNextWeek) {
  // Three days after the Tuesday above, so this is itself a Friday. "By Friday" then means the
  // 25th, seven days on, and not the day of arrival.
  const auto friday = day("2026-12-18");
  const auto tasks = extractTasks("", "Can you send it by Friday?", friday);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(formatCivilDate(*tasks[0].due), "2026-12-25");
}

TEST(TaskExtractionTest, CourtesiesStatementsAndQuotedRequestsAreNoTasks) {
  // The first three offer help instead of asking for something. The last two hold a real request
  // with a deadline, but in quoted lines starting with ">", where it belongs to an earlier mail.
  const char* bodies[] = {
      "Let me know if you have any questions.",
      "Hvis du har spørgsmål, så sig endelig til.",
      "Bei Fragen melden Sie sich gerne.",
      "Vi har brug for mere tid, men det går nok.",  // a statement, no deadline, no question
      "Tak for i dag.\n\nDen 14. dec. skrev Lene:\n> Kan du sende tilbuddet inden fredag?",
      "Thanks!\n> Could you send the contract by Friday?",
  };
  for (const char* body : bodies) EXPECT_TRUE(extractTasks("Re: Tilbud", body, tuesday).empty()) << body;
}

TEST(TaskExtractionTest, UrgencyAndNearDeadlinesRaiseThePriority) {
  struct Case {
    const char* subject;
    const char* body;
    const char* priority;
  };
  // A deadline three days away gives medium, one tomorrow gives high and none gives low. The first
  // and third cases have the same body, so the urgent word in the subject alone lifts the priority
  // from medium to high.
  const Case cases[] = {
      {"Tilbud", "Kan du sende tilbuddet inden fredag?", "medium"},
      {"Tilbud", "Kan du sende tilbuddet inden i morgen?", "high"},
      {"HASTER: tilbud", "Kan du sende tilbuddet inden fredag?", "high"},
      {"Offer", "Could you send the offer when you can?", "low"},
  };
  for (const auto& entry : cases) {
    const auto tasks = extractTasks(entry.subject, entry.body, tuesday);
    ASSERT_EQ(tasks.size(), 1u) << entry.body;
    EXPECT_EQ(tasks[0].priority, entry.priority) << entry.subject << " / " << entry.body;
  }
}

TEST(TaskExtractionTest, SeveralRequestsInOneMessageEachBecomeATask) {
  // Each question keeps its own deadline, though both stand in one paragraph. "21/12" is read with
  // the day first, and the closing thanks adds no third task.
  const auto tasks = extractTasks(
      "Aftale", "Kan du sende kontrakten inden fredag? Og kan du også booke lokalet senest 21/12? Tak.", tuesday);
  ASSERT_EQ(tasks.size(), 2u);
  // The tasks come in the order of the text, so the contract is first and the room second.
  EXPECT_EQ(formatCivilDate(*tasks[0].due), "2026-12-18");
  EXPECT_EQ(formatCivilDate(*tasks[1].due), "2026-12-21");
}

}  // namespace
}  // namespace norva::assistant
