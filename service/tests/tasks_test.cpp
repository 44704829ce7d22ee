// Tasks over HTTP: refusals that write nothing, bulk completion and its undo, proposals from a
// message, reminders, the agenda of deal activities, and that one tenant never reaches another's.
#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/Database.h"
#include "mail/Timestamps.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

class TasksTest : public MailTest {
 protected:
  httplib::Result call(const std::string& method, const std::string& path, nlohmann::json body = nlohmann::json::object(),
                       const Session* who = nullptr) {
    if (body.is_null()) body = nlohmann::json::object();  // `{}` in a table is null to nlohmann
    const auto headers = (who ? *who : user_).headers();
    if (method == "GET") return service_.get("/api" + path, headers);
    if (method == "PATCH") return service_.patch("/api" + path, body, headers);
    if (method == "DELETE") return service_.remove("/api" + path, headers);
    if (method == "PUT") return service_.client().Put("/api" + path, headers, body.dump(), "application/json");
    return service_.post("/api" + path, body, headers);
  }
  nlohmann::json ok(const std::string& method, const std::string& path, const nlohmann::json& body = nlohmann::json::object(),
                    const Session* who = nullptr) {
    const auto result = call(method, path, body, who);
    EXPECT_TRUE(result && result->status < 300) << method << " " << path << ": " << (result ? result->body : "no answer");
    return result && !result->body.empty() ? json(result) : nlohmann::json();
  }
  int statusOf(const std::string& method, const std::string& path, const nlohmann::json& body = nlohmann::json::object(),
               const Session* who = nullptr) {
    const auto result = call(method, path, body, who);
    return result ? result->status : 0;
  }
  std::string createTask(const nlohmann::json& body, const Session* who = nullptr) {
    return ok("POST", "/tasks", body, who)["task"]["id"];
  }
  std::string emailId(const std::string& providerId) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE provider_message_id = ?");
      row.bind(providerId).step();
      return row.text(0);
    });
  }
  std::string createDeal(const Session& who) {
    return ok("POST", "/deals", {{"title", "Webshop"}, {"customer_email", "rasmus@kirkcykler.dk"}}, &who)["id"];
  }
};

TEST_F(TasksTest, BadInputIsRefusedWithTheFieldNamedAndNothingWritten) {
  const auto other = service_.signUp();
  importMessages(other, {{.id = "theirs", .subject = "Tilbud", .body = "Kan du sende tilbuddet inden fredag?"}});
  const auto theirEmail = emailId("theirs");
  const auto theirDeal = createDeal(other);
  struct Case {
    nlohmann::json body;
    const char* field;
  };
  const Case cases[] = {
      {{{"description", "Ring til Lene"}, {"due_date", "fredag"}}, "due_date"},
      {{{"description", "Ring til Lene"}, {"due_date", "2026-02-30"}}, "due_date"},
      {{{"description", "Ring til Lene"}, {"due_date", 20260301}}, "due_date"},
      {{{"description", "Ring til Lene"}, {"due_date", "2026-03-01T25:00:00Z"}}, "due_date"},
      {{{"description", "   "}}, "description"},
      {{{"description", "Ring til Lene"}, {"priority", "critical"}}, "priority"},
      {{{"description", "Ring til Lene"}, {"deal_id", "no-such-deal"}}, "deal_id"},
      {{{"description", "Ring til Lene"}, {"deal_id", theirDeal}}, "deal_id"},
      {{{"description", "Ring til Lene"}, {"source_email_id", theirEmail}}, "source_email_id"},
      {{{"description", "Ring til Lene"}, {"customer_id", "no-such-customer"}}, "customer_id"},
      {{{"description", "Ring til Lene"}, {"reminder_minutes", -5}}, "reminder_minutes"},
  };
  for (const auto& entry : cases) {
    const auto result = call("POST", "/tasks", entry.body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 422) << entry.body;
    EXPECT_NE(result->body.find(std::string("'") + entry.field + "'"), std::string::npos) << result->body;
  }
  EXPECT_TRUE(ok("GET", "/tasks").empty());

  // A change with one bad field leaves every other field as it was.
  const auto id = createTask({{"description", "Ring til Lene"}, {"due_date", "2026-03-01"}});
  EXPECT_EQ(statusOf("PATCH", "/tasks/" + id, {{"title", "Ny titel"}, {"deal_id", theirDeal}}), 422);
  EXPECT_EQ(statusOf("PATCH", "/tasks/" + id, {{"title", "Ny titel"}, {"due_date", "i morgen"}}), 422);
  const auto task = ok("GET", "/tasks/" + id);
  EXPECT_EQ(task["title"], "Ring til Lene");
  EXPECT_EQ(task["due_date"], "2026-03-01");
}

TEST_F(TasksTest, ACreatedTaskKeepsItsLinksAndAnEditMovesItsDeadline) {
  const auto deal = createDeal(user_);
  importMessages(user_, {{.id = "mine", .subject = "Tilbud", .body = "Hej"}});
  const auto created = ok("POST", "/tasks",
                          {{"description", "Send tilbud til Rasmus. Han venter på priserne."},
                           {"due_date", "2026-03-01T09:30:00.000Z"},
                           {"priority", "high"},
                           {"deal_id", deal},
                           {"source_email_id", emailId("mine")}});
  EXPECT_EQ(created["success"], true);
  const auto& task = created["task"];
  EXPECT_EQ(task["title"], "Send tilbud til Rasmus");
  EXPECT_EQ(task["due_date"], "2026-03-01T09:30:00Z");
  EXPECT_EQ(task["deal_title"], "Webshop");
  EXPECT_EQ(task["source_email_id"], emailId("mine"));
  const auto moved = ok("PATCH", "/tasks/" + task["id"].get<std::string>(), {{"due_date", "2026-03-02"}, {"deal_id", nullptr}});
  EXPECT_EQ(moved["due_date"], "2026-03-02");
  EXPECT_EQ(moved["has_due_time"], false);
  EXPECT_TRUE(moved["deal_id"].is_null());
}

TEST_F(TasksTest, CompleteAllAndUndoPutBackExactlyTheStatusesEachTaskHad) {
  const auto pending = createTask({{"description", "Pending"}});
  const auto suggested = createTask({{"description", "Suggested"}, {"status", "suggested"}});
  const auto done = createTask({{"description", "Done"}, {"status", "completed"}});
  const auto deal = createDeal(user_);
  ok("POST", "/deals/" + deal + "/activities", {{"activity_type", "call"}, {"title", "Ring"}, {"due_date", "2099-01-01"}});
  const std::string activity = ok("GET", "/activities/upcoming")[0]["id"];
  const auto answer = ok("POST", "/tasks/complete-all");
  EXPECT_EQ(answer["completed_ids"].size(), 3u);  // the two open tasks and the open activity
  EXPECT_EQ(ok("GET", "/activities/upcoming")[0]["status"], "completed");
  EXPECT_EQ(answer["original_statuses"][suggested], "suggested");
  for (const auto& task : ok("GET", "/tasks")) EXPECT_EQ(task["status"], "completed");
  ok("POST", "/tasks/undo-complete-all",
     {{"tasks",
       {{{"id", pending}, {"original_status", "pending"}},
        {{"id", suggested}, {"original_status", "suggested"}},
        {{"id", activity}, {"original_status", "pending"}}}}});
  EXPECT_EQ(ok("GET", "/activities/upcoming")[0]["status"], "pending");
  EXPECT_EQ(ok("GET", "/tasks/" + pending)["status"], "pending");
  EXPECT_EQ(ok("GET", "/tasks/" + suggested)["status"], "suggested");
  EXPECT_EQ(ok("GET", "/tasks/" + done)["status"], "completed");
}

TEST_F(TasksTest, ADeletedTaskLeavesTheListAndComesBackOnRestore) {
  const auto id = createTask({{"description", "Ring til Lene"}});
  ok("DELETE", "/tasks/" + id);
  EXPECT_TRUE(ok("GET", "/tasks").empty());
  EXPECT_EQ(statusOf("GET", "/tasks/" + id), 404);
  ok("POST", "/tasks/" + id + "/restore");
  EXPECT_EQ(ok("GET", "/tasks").size(), 1u);
}

TEST_F(TasksTest, ProposalsFromAMessageAreAcceptedIntoTasksOnce) {
  importMessages(user_, {{.id = "request",
                          .subject = "Tilbud på webshop",
                          .body = "Hej Anna\n\nKan du sende tilbuddet inden fredag? Og kan du booke et møde senest 21/12?\n\nMvh Lene"}});
  const auto email = emailId("request");
  auto proposals = ok("GET", "/emails/" + email + "/suggested-tasks")["suggested_tasks"];
  ASSERT_EQ(proposals.size(), 2u);
  EXPECT_FALSE(proposals[0]["due_date"].is_null());
  const std::string first = proposals[0]["id"];
  const auto accepted = ok("POST", "/emails/" + email + "/suggested-tasks/" + first + "/accept");
  EXPECT_EQ(statusOf("POST", "/emails/" + email + "/suggested-tasks/" + first + "/accept"), 409);
  ok("POST", "/emails/" + email + "/suggested-tasks/" + proposals[1]["id"].get<std::string>() + "/reject");
  EXPECT_TRUE(ok("GET", "/emails/" + email + "/suggested-tasks")["suggested_tasks"].empty());
  // Reading the message again proposes nothing that was answered.
  EXPECT_TRUE(ok("POST", "/tasks/extract", {{"email_id", email}})["suggested_tasks"].empty());

  const auto task = ok("GET", "/tasks/" + accepted["task_id"].get<std::string>());
  EXPECT_EQ(task["source_email_id"], email);
  EXPECT_EQ(task["due_date"], proposals[0]["due_date"]);
  EXPECT_NE(task["title"].get<std::string>().find("tilbuddet"), std::string::npos);
  EXPECT_EQ(ok("GET", "/emails/" + email + "/tasks")["tasks"].size(), 1u);
  EXPECT_EQ(statusOf("POST", "/tasks/extract", {{"email_id", "no-such-email"}}), 422);
}

TEST_F(TasksTest, AReminderIsGivenOnceWhenItsTimeComes) {
  service_.setClock(*mail::parseIsoTime("2026-03-10T08:00:00Z"));
  createTask({{"description", "Ring til Lene"}, {"due_date", "2026-03-10T09:00:00Z"}, {"reminder_minutes", 15}});
  createTask({{"description", "Uden påmindelse"}, {"due_date", "2026-03-10T09:00:00Z"}});
  EXPECT_TRUE(ok("POST", "/tasks/reminders?tz=Europe/Copenhagen")["reminders"].empty());
  service_.setClock(*mail::parseIsoTime("2026-03-10T08:46:00Z"));
  const auto reminders = ok("POST", "/tasks/reminders")["reminders"];
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_NE(reminders[0]["title"].get<std::string>().find("Ring til Lene"), std::string::npos);
  EXPECT_EQ(reminders[0]["body"], "Forfalder kl. 10:00");  // Danish, in the user's time
  EXPECT_TRUE(ok("POST", "/tasks/reminders")["reminders"].empty());
  const auto notifications = ok("GET", "/auth/notifications")["notifications"];
  ASSERT_EQ(notifications.size(), 1u);
  EXPECT_EQ(notifications[0]["notification_type"], "task_reminder");
}

TEST_F(TasksTest, DealActivitiesFormOneAgendaAndAreCompletedThroughIt) {
  const auto deal = createDeal(user_);
  ok("POST", "/deals/" + deal + "/activities", {{"activity_type", "deadline"}, {"title", "Tilbud ud"}, {"due_date", "2020-01-01"}});
  ok("POST", "/deals/" + deal + "/activities", {{"activity_type", "call"}, {"title", "Ring"}, {"due_date", "2099-01-01"}});
  EXPECT_EQ(ok("GET", "/activities/upcoming").size(), 1u);
  const auto all = ok("GET", "/activities/upcoming?include_overdue=true");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["deal_title"], "Webshop");
  const std::string id = all[0]["id"];
  ok("PUT", "/activities/" + id, {{"status", "completed"}});
  EXPECT_EQ(ok("GET", "/activities/upcoming?include_overdue=true&status=completed").size(), 1u);
  EXPECT_EQ(statusOf("PUT", "/activities/" + id, {{"status", "done"}}), 422);
  EXPECT_EQ(statusOf("GET", "/activities/upcoming?include_overdue=yes"), 422);
}

TEST_F(TasksTest, OneTenantNeverReachesAnothersTasksProposalsOrActivities) {
  const auto intruder = service_.signUp();
  const auto task = createTask({{"description", "Ring til Lene"}});
  importMessages(user_, {{.id = "request", .subject = "Tilbud", .body = "Kan du sende tilbuddet inden fredag?"}});
  const auto email = emailId("request");
  const std::string proposal = ok("GET", "/emails/" + email + "/suggested-tasks")["suggested_tasks"][0]["id"];
  const auto deal = createDeal(user_);
  ok("POST", "/deals/" + deal + "/activities", {{"activity_type", "call"}, {"title", "Ring"}, {"due_date", "2099-01-01"}});
  const std::string activity = ok("GET", "/activities/upcoming")[0]["id"];

  struct Case {
    const char* method;
    std::string path;
    nlohmann::json body;
  };
  const std::vector<Case> refused = {
      {"GET", "/tasks/" + task, {}},
      {"PATCH", "/tasks/" + task, {{"status", "completed"}}},
      {"DELETE", "/tasks/" + task, {}},
      {"POST", "/tasks/" + task + "/restore", {}},
      {"GET", "/emails/" + email + "/suggested-tasks", {}},
      {"GET", "/emails/" + email + "/tasks", {}},
      {"POST", "/emails/" + email + "/suggested-tasks/" + proposal + "/accept", {}},
      {"POST", "/emails/" + email + "/suggested-tasks/accept-all", {}},
      {"PUT", "/activities/" + activity, {{"status", "completed"}}},
  };
  for (const auto& entry : refused) {
    EXPECT_EQ(statusOf(entry.method, entry.path, entry.body, &intruder), 404) << entry.method << " " << entry.path;
  }
  EXPECT_EQ(statusOf("POST", "/tasks/extract", {{"email_id", email}}, &intruder), 422);
  EXPECT_TRUE(ok("GET", "/tasks", {}, &intruder).empty());
  EXPECT_TRUE(ok("GET", "/activities/upcoming?include_overdue=true", {}, &intruder).empty());
  EXPECT_TRUE(ok("POST", "/tasks/complete-all", {}, &intruder)["completed_ids"].empty());
  ok("POST", "/tasks/undo-complete-all", {{"tasks", {{{"id", task}, {"original_status", "suggested"}}}}}, &intruder);

  // The owner's records are untouched.
  EXPECT_EQ(ok("GET", "/tasks/" + task)["status"], "pending");
  EXPECT_EQ(ok("GET", "/emails/" + email + "/suggested-tasks")["suggested_tasks"].size(), 1u);
  EXPECT_EQ(ok("GET", "/activities/upcoming")[0]["status"], "pending");
}

}  // namespace
}  // namespace norva::testing
