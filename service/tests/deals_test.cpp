// The pipeline over real HTTP: stages, history, lookups, what the assistant reads in mail, the
// answers to its proposals, and that one tenant never reaches another's deals.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/Connection.h"
#include "db/Database.h"
#include "deals/MailSignals.h"
#include "deals/WinScore.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

// Builds on the mail fixture, which supplies the service, the signed-up user and importMessages.
// The helpers come in layers: call sends a request, statusOf keeps its status for refusals, and ok
// expects success and returns the parsed body.
class DealsTest : public MailTest {
 protected:
  // Picks the request by method name, and a name other than GET, PATCH or DELETE is sent as POST.
  // The body is ignored for GET and DELETE.
  httplib::Result call(const std::string& method, const std::string& path, const nlohmann::json& body = nlohmann::json::object(),
                       const Session* who = nullptr) {
    const auto headers = (who ? *who : user_).headers();
    if (method == "GET") return service_.get("/api" + path, headers);
    if (method == "PATCH") return service_.patch("/api" + path, body, headers);
    if (method == "DELETE") return service_.remove("/api" + path, headers);
    return service_.post("/api" + path, body, headers);
  }
  int statusOf(const std::string& method, const std::string& path, const nlohmann::json& body = nlohmann::json::object(),
               const Session* who = nullptr) {
    const auto result = call(method, path, body, who);
    // No answer becomes 0, which matches no expected status, so the comparison fails instead of
    // dereferencing an empty result.
    return result ? result->status : 0;
  }
  // Unlike statusOf, this speaks for the fixture's own user alone. After a refusal it still
  // returns the parsed error body, so a test goes on with an object that may lack the expected
  // fields.
  nlohmann::json ok(const std::string& method, const std::string& path, const nlohmann::json& body = nlohmann::json::object()) {
    const auto result = call(method, path, body);
    EXPECT_TRUE(result && result->status < 300) << method << " " << path << ": " << (result ? result->body : "no answer");
    return result && !result->body.empty() ? json(result) : nlohmann::json();
  }
  std::string createDeal(const std::string& title, const std::string& email, const std::string& stage = "kontakt") {
    return ok("POST", "/deals", {{"title", title}, {"customer_email", email}, {"stage", stage}})["id"];
  }
  nlohmann::json deals() { return ok("GET", "/deals"); }
  // The stored id of an imported message.
  std::string emailId(const std::string& providerId) {
    // Reads the table directly, because the API names messages by their stored id while tests know
    // them by the id they imported. The query is not limited to a tenant, so a provider id should
    // be used once per test.
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE provider_message_id = ?");
      row.bind(providerId).step();
      return row.text(0);
    });
  }
};

TEST_F(DealsTest, UnknownStagesAreRefusedWhereverAStageIsGiven) {
  const auto id = createDeal("Webshop", "rasmus@kirkcykler.dk");
  struct Case {
    const char* method;
    std::string path;
    nlohmann::json body;
  };
  // Stage names must match exactly: "KONTAKT" is refused, and so is a stage change that names no
  // stage. The rows also cover the list filter, a blank title, an unknown priority and a
  // probability above 100.
  const std::vector<Case> cases = {
      {"POST", "/deals", {{"title", "X"}, {"stage", "won"}}},
      {"PATCH", "/deals/" + id, {{"stage", "i_proces"}}},
      {"PATCH", "/deals/" + id + "/stage", {{"stage", "KONTAKT"}}},
      {"PATCH", "/deals/" + id + "/stage", nlohmann::json::object()},
      {"GET", "/deals?stage=bogus", nlohmann::json::object()},
      {"POST", "/deals", {{"title", "   "}}},
      {"POST", "/deals", {{"title", "X"}, {"priority", "urgent"}}},
      {"POST", "/deals", {{"title", "X"}, {"probability", 101}}},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(statusOf(entry.method, entry.path, entry.body), 422) << entry.method << " " << entry.path << " " << entry.body;
  }
  // One deal, still in its first stage, shows that none of the refused requests was carried out in
  // part.
  EXPECT_EQ(deals().size(), 1u);
  EXPECT_EQ(deals()[0]["stage"], "kontakt");
}

TEST_F(DealsTest, EveryStageChangeIsInTheHistoryOnce) {
  const auto id = createDeal("Webshop", "rasmus@kirkcykler.dk");
  ok("PATCH", "/deals/" + id + "/stage", {{"stage", "forhandling"}});
  // Moving a deal to the stage it already has succeeds but must not add a step.
  ok("PATCH", "/deals/" + id + "/stage", {{"stage", "forhandling"}});
  // The general edit can change the stage as well and has to write the same history as the stage
  // route.
  ok("PATCH", "/deals/" + id, {{"stage", "aftale"}, {"value", 12000}});
  ok("PATCH", "/deals/" + id + "/stage", {{"stage", "tabt"}});
  ok("PATCH", "/deals/" + id + "/stage", {{"stage", "forhandling"}});  // reopened on purpose
  std::vector<std::pair<std::string, std::string>> steps;
  for (const auto& entry : ok("GET", "/deals/" + id + "/history")) {
    // Creation is the first step and has no earlier stage; the null becomes an empty string so
    // that the steps compare as plain pairs.
    steps.emplace_back(entry["from_stage"].is_null() ? "" : entry["from_stage"].get<std::string>(), entry["to_stage"]);
  }
  EXPECT_EQ(steps, (std::vector<std::pair<std::string, std::string>>{
                       {"", "kontakt"}, {"kontakt", "forhandling"}, {"forhandling", "aftale"}, {"aftale", "tabt"}, {"tabt", "forhandling"}}));
  const auto deal = ok("GET", "/deals/" + id);
  EXPECT_EQ(deal["stage"], "forhandling");
  EXPECT_EQ(deal["value"], 12000.0);
}

TEST_F(DealsTest, ByEmailFindsTheNewestOpenDealOfThatCustomer) {
  createDeal("Old", "Rasmus@KirkCykler.dk");
  const auto newest = createDeal("New", "rasmus@kirkcykler.dk");
  // Created last, so without the archiving it would be the newest deal. The lookup has to pass
  // over it and return the one before.
  const auto archived = createDeal("Archived", "rasmus@kirkcykler.dk");
  ok("POST", "/deals/" + archived + "/archive");
  // %40 is the "@". The address matches whatever its case, both here and in how the first deal was
  // created.
  EXPECT_EQ(ok("GET", "/deals/by-email/RASMUS%40kirkcykler.dk")["id"], newest);
  EXPECT_EQ(statusOf("GET", "/deals/by-email/nobody%40kirkcykler.dk"), 404);
  // The list keeps archived deals (the board hides them) and filters by search.
  EXPECT_EQ(deals().size(), 3u);
  // None of the titles contains "kirkcykler", so these three are found by the customer's address.
  // The next search goes by title and ignores case.
  EXPECT_EQ(ok("GET", "/deals?search=kirkcykler").size(), 3u);
  EXPECT_EQ(ok("GET", "/deals?search=OLD").size(), 1u);
}

TEST_F(DealsTest, SignalsInTheCustomersMailNameTheirMessage) {
  const auto id = createDeal("Webshop", "rasmus@kirkcykler.dk", "kontakt");
  // The last number is the age in hours, so 24 * 13 is thirteen days. The first three messages
  // come from the deal's customer or a colleague; the fourth asks about price as well but belongs
  // to a sender without a deal.
  importMessages(user_, {
                            {"m-price", "Webshop", "Hej! Hvad koster det, hvis vi også vil have rabat på hosting?", "Rasmus Kirk",
                             "rasmus@kirkcykler.dk", 24 * 13},
                            {"m-urgent", "Re: Webshop", "Det haster lidt – vi skal åbne hurtigst muligt.", "Mette Kirk",
                             "mette@kirkcykler.dk", 24 * 12},
                            {"m-objection", "Re: Webshop", "Ærligt talt synes vi det er lidt dyrt.\n> hvad koster det",
                             "Rasmus Kirk", "rasmus@kirkcykler.dk", 24 * 11},
                            {"m-other", "Tilbud", "Hvad koster en ny hjemmeside?", "Jesper Vang", "jesper@vangtomrer.dk", 10},
                        });
  std::map<std::string, std::string> found;  // type → source message id
  for (const auto& signal : ok("GET", "/deals/" + id + "/signals")) found[signal["signal_type"]] = signal["email_id"];
  const auto idOf = [&](const std::string& providerId) { return emailId(providerId); };
  // Two other messages could wrongly claim this signal: the objection quotes the price question in
  // a ">" line, and another company asks for a price.
  EXPECT_EQ(found.at("price_discussion"), idOf("m-price"));
  EXPECT_EQ(found.at("urgency"), idOf("m-urgent"));  // the same company's domain
  EXPECT_EQ(found.at("objection"), idOf("m-objection"));
  EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const auto& entry) { return entry.first == "negative_sentiment"; }), 0);
  // Price talk on a new contact proposes negotiation, with the mail as its reason.
  const auto pending = ok("GET", "/deals/suggestions/pending");
  // Jesper's price question adds no stage proposal, because he has no deal that could be moved.
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0]["deal_id"], id);
  EXPECT_EQ(pending[0]["suggested_stage"], "forhandling");
  // The comparison is case-sensitive, so the reason holds the phrase in lower case although the
  // mail begins it with a capital.
  EXPECT_NE(pending[0]["reason"].get<std::string>().find("hvad koster"), std::string::npos);
  // Silence: the customer's last message is eleven days old, so it carries a "no response" signal.
  bool ghosting = false;
  for (const auto& signal : ok("GET", "/deals/" + id + "/signals")) ghosting |= signal["signal_type"] == "ghosting";
  EXPECT_TRUE(ghosting);
}

TEST_F(DealsTest, AcceptingAProposalChangesOrCreatesExactlyOneDeal) {
  const auto id = createDeal("Webshop", "rasmus@kirkcykler.dk");
  // The two messages lead to different proposals. The first comes from a customer with a deal and
  // suggests a new stage for it; the second comes from someone unknown and suggests a new deal.
  importMessages(user_, {{"m1", "Webshop", "Det lyder spændende, vi er interesserede.", "Rasmus Kirk", "rasmus@kirkcykler.dk", 5},
                         {"m2", "Forespørgsel på ny hjemmeside", "Hvad koster en ny hjemmeside til et tømrerfirma?", "Jesper Vang",
                          "jesper@vangtomrer.dk", 4}});
  const auto suggestion = ok("GET", "/deals/suggestions/pending").at(0)["id"].get<std::string>();
  ok("POST", "/deals/suggestions/" + suggestion + "/accept");
  // A proposal can be answered once. The second accept is a conflict, and the single deal below
  // shows that accepting a stage moved the existing deal and created none.
  EXPECT_EQ(statusOf("POST", "/deals/suggestions/" + suggestion + "/accept"), 409);
  EXPECT_EQ(ok("GET", "/deals/" + id)["stage"], "forhandling");
  EXPECT_EQ(deals().size(), 1u);

  const auto email = emailId("m2");
  const auto proposed = ok("GET", "/emails/" + email + "/suggested-deals")["suggested_deals"];
  ASSERT_EQ(proposed.size(), 1u);
  EXPECT_EQ(proposed[0]["customer_name"], "Jesper Vang");
  const auto proposal = proposed[0]["id"].get<std::string>();
  const auto created = ok("POST", "/deals/suggested/" + proposal + "/accept")["deal_id"];
  EXPECT_EQ(statusOf("POST", "/deals/suggested/" + proposal + "/accept"), 409);
  // Rejecting after accepting is refused too, so the deal that was created cannot be left behind
  // with a rejected proposal.
  EXPECT_EQ(statusOf("POST", "/deals/suggested/" + proposal + "/reject"), 409);
  EXPECT_EQ(deals().size(), 2u);
  // The new deal takes its customer from the sender of the mail, who was never entered by hand.
  EXPECT_EQ(ok("GET", "/deals/" + created.get<std::string>())["customer"]["email"], "jesper@vangtomrer.dk");
  EXPECT_TRUE(ok("GET", "/emails/" + email + "/suggested-deals")["suggested_deals"].empty());
}

TEST_F(DealsTest, AClosedDealIsNotReopenedByAnOldProposal) {
  const auto id = createDeal("Webshop", "rasmus@kirkcykler.dk");
  importMessages(user_, {{"m1", "Webshop", "Det lyder godt.", "Rasmus Kirk", "rasmus@kirkcykler.dk", 5}});
  const auto notes = ok("GET", "/deals/notifications?types=stage_suggestion,health_alert");
  ASSERT_EQ(notes["counts"]["stage_suggestions"], 1);
  // The notification has an id of its own; the id of the proposal it stands for is in its details.
  const auto suggestion = notes["notifications"][0]["details"]["suggestion_id"].get<std::string>();
  // The owner closes the deal as lost while the proposal is still waiting. From here on neither
  // accept route may move it.
  ok("PATCH", "/deals/" + id + "/stage", {{"stage", "tabt"}});
  EXPECT_EQ(statusOf("POST", "/deals/suggestions/" + suggestion + "/accept"), 409);
  // The batch call itself has to succeed even though its one proposal can no longer be applied.
  // The deal must stay lost, and the proposal must no longer be counted.
  ok("POST", "/deals/notifications/batch-action", {{"action", "accept_all"}});
  EXPECT_EQ(ok("GET", "/deals/" + id)["stage"], "tabt");
  EXPECT_EQ(ok("GET", "/deals/notifications")["counts"]["stage_suggestions"], 0);
}

TEST_F(DealsTest, AnotherTenantsDealsAnswerNotFound) {
  const auto id = createDeal("Webshop", "rasmus@kirkcykler.dk");
  // Gives the deal a proposal and a notification, so that those routes are tried with ids that
  // really exist.
  importMessages(user_, {{"m1", "Webshop", "Det lyder godt.", "Rasmus Kirk", "rasmus@kirkcykler.dk", 5}});
  const auto suggestion = ok("GET", "/deals/suggestions/pending").at(0)["id"].get<std::string>();
  const auto notification = ok("GET", "/deals/notifications")["notifications"][0]["id"].get<std::string>();
  const auto other = service_.signUp("Other");
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"GET", "/deals/" + id},          {"PATCH", "/deals/" + id},           {"PATCH", "/deals/" + id + "/stage"},
      {"POST", "/deals/" + id + "/archive"}, {"DELETE", "/deals/" + id},     {"GET", "/deals/" + id + "/signals"},
      {"GET", "/deals/" + id + "/analysis"}, {"POST", "/deals/" + id + "/analyze"}, {"GET", "/deals/" + id + "/emails"},
      {"GET", "/deals/by-email/rasmus%40kirkcykler.dk"}, {"POST", "/deals/suggestions/" + suggestion + "/accept"},
      {"POST", "/deals/notifications/" + notification + "/dismiss"},
  };
  for (const auto& [method, path] : cases) {
    // PATCH gets a valid stage, because an empty body is refused with 422 on the stage route and
    // would hide whether the deal was found.
    const nlohmann::json body = std::string(method) == "PATCH" ? nlohmann::json{{"stage", "aftale"}} : nlohmann::json::object();
    EXPECT_EQ(statusOf(method, path, body, &other), 404) << method << " " << path;
  }
  // Lists name no single deal, so for another tenant they answer with nothing in them and not with
  // 404.
  EXPECT_TRUE(json(call("GET", "/deals", {}, &other)).empty());
  EXPECT_EQ(json(call("GET", "/deals/notifications", {}, &other))["counts"]["total"], 0);
  // The refused requests included a stage change, an archive and a delete; the deal is still there
  // and unmoved.
  EXPECT_EQ(ok("GET", "/deals/" + id)["stage"], "kontakt");
}

TEST(DealMailSignals, FindsEachSignalByItsWords) {
  struct Case {
    const char* text;
    const char* type;
  };
  const std::vector<Case> cases = {
      {"Det lyder spændende!", "positive_response"}, {"What would it cost roughly?", "price_discussion"},
      {"Det HASTER", "urgency"},                   {"We are not interested any more.", "negative_sentiment"},
      {"Budgettet er godkendt.", "budget_confirmed"}, {"Kan vi udskyde til efteråret?", "delay_request"},
  };
  for (const auto& entry : cases) {
    // The third value says that the customer wrote the message. It has to be true here, as the
    // owner's own words give no such signal.
    const auto signals = deals::findSignals({"", entry.text, true, false});
    ASSERT_FALSE(signals.empty()) << entry.text;
    // Compares the first signal found; a text may carry more than one.
    EXPECT_EQ(signals.front().type, entry.type) << entry.text;
  }
  // Quoted lines were read with their own message; the owner's words carry no customer signal.
  EXPECT_TRUE(deals::findSignals({"", "> det lyder spændende", true, false}).empty());
  EXPECT_TRUE(deals::findSignals({"", "Det lyder spændende", false, false}).empty());
  // The fourth value is enough for a booked meeting by itself, with no text and a message that is
  // not the customer's.
  EXPECT_EQ(deals::findSignals({"", "", false, true}).at(0).type, "meeting_booked");
}

TEST(DealMailSignals, StageHintsOnlyMoveForward) {
  // Runs both steps as one: the signals found in the text are handed to stageHint along with the
  // present stage. A dash stands for no hint.
  const auto hint = [](const char* text, const char* stage) {
    deals::MessageText message{"", text, true, false};
    const auto found = deals::stageHint(message, deals::findSignals(message), stage);
    return found ? found->stage : std::string("-");
  };
  // Accepting an offer points to "aftale". From "forhandling" that is a step ahead, but from
  // "betaling" it would lead back, so no hint is given. A loss can be hinted from "aftale", while
  // a finished deal gets no hint from friendly words.
  EXPECT_EQ(hint("Vi accepterer tilbuddet", "forhandling"), "aftale");
  EXPECT_EQ(hint("Vi accepterer tilbuddet", "betaling"), "-");
  EXPECT_EQ(hint("Fakturaen er betalt", "betaling"), "afsluttet");
  EXPECT_EQ(hint("Vi har valgt en anden leverandør", "aftale"), "tabt");
  EXPECT_EQ(hint("Det lyder godt", "afsluttet"), "-");
  // A range counts as its middle: (40000 + 70000) / 2 = 55000. Dots and commas both serve as
  // thousands separators, and a bare row of digits such as a phone number is no amount.
  EXPECT_EQ(deals::quotedAmount("typisk mellem 40.000 og 70.000 kr., alt efter")->value, 55000);
  EXPECT_EQ(deals::quotedAmount("between EUR 5,500 and 9,500")->currency, "EUR");
  EXPECT_FALSE(deals::quotedAmount("ring på 12345678").has_value());
}

TEST(DealWinScore, IsTheStageMovedByItsExplainedFactors) {
  // The signals are a type, a weight and an age. The objection counts little because its weight is
  // half and it is old, and 20 days in the stage add a factor for standing still.
  const auto analysis = deals::scoreDeal("forhandling", 20, {{"positive_response", 1.0, 2}, {"ghosting", 1.0, 1}, {"objection", 0.5, 40}}, "en");
  double sum = 0;
  // The stage's own 50 points are among the factors, so the sum starts at 0 and must reach the
  // whole score.
  for (const auto& factor : analysis["factors"]) sum += factor["impact"].get<double>();
  EXPECT_DOUBLE_EQ(analysis["win_score"].get<double>(), sum);  // 50 + 8 - 15 - 2 (old, half) - 5 (stalled)
  EXPECT_DOUBLE_EQ(sum, 36);
  // The three that pull the score down: the silence, the objection and the stall.
  EXPECT_EQ(analysis["risk_factors"].size(), 3u);
  // A finished deal scores 100 whatever its age and signals say.
  EXPECT_EQ(deals::scoreDeal("afsluttet", 90, {{"ghosting", 1.0, 1}}, "da")["win_score"], 100);
}

TEST(DealWinScore, ActivitiesAndMailExchangeAreFactorsOfTheirOwn) {
  struct Case {
    const char* name;
    deals::DealWork work;
    std::string kind;
    double impact;
  };
  // Two numbers for activities, pending and overdue, then messages in and out, and the days since
  // the last message. The days are -1 when there has been no mail.
  const auto work = [](int pending, int overdue, int in, int out, double days) {
    return deals::DealWork{true, pending, overdue, in, out, days};
  };
  // One overdue activity outweighs the planned ones: two pending and one overdue give -5, not +4.
  // With mail both ways the age decides, from +5 after one day to +2 after twelve and -6 after
  // thirty. Mail from the customer alone gives -2.
  const std::vector<Case> cases = {
      {"overdue activity", work(2, 1, 1, 1, 2), "activity", -5},
      {"planned next step", work(1, 0, 1, 1, 2), "activity", 4},
      {"no mail at all", work(1, 0, 0, 0, -1), "mail", -3},
      {"silent for a month", work(1, 0, 3, 2, 30), "mail", -6},
      {"fresh exchange both ways", work(1, 0, 3, 2, 1), "mail", 5},
      {"older exchange both ways", work(1, 0, 3, 2, 12), "mail", 2},
      {"customer not answered", work(1, 0, 2, 0, 1), "mail", -2},
  };
  for (const auto& test : cases) {
    const auto analysis = deals::scoreDeal("forhandling", 3, {}, "en", test.work);
    double sum = 0;
    // Stays 0 if no factor of the kind is found, which matches no row, so a missing factor fails
    // the test.
    double impact = 0;
    for (const auto& factor : analysis["factors"]) {
      sum += factor["impact"].get<double>();
      // Filtering by kind matters because the mail rows also have a planned activity, which adds a
      // factor of its own.
      if (factor["kind"] == test.kind) impact = factor["impact"].get<double>();
    }
    EXPECT_DOUBLE_EQ(impact, test.impact) << test.name;
    EXPECT_DOUBLE_EQ(analysis["win_score"].get<double>(), sum) << test.name << ": the score is the sum of its factors";
    EXPECT_EQ(analysis["factors"][0]["factor"], "Stage: Negotiation") << test.name << ": the stage by its name, not its key";
  }
  // Label and stage name both follow the language passed in.
  EXPECT_EQ(deals::scoreDeal("kontakt", 3, {}, "da", {})["factors"][0]["factor"], "Fase: Kontakt");
}

TEST_F(DealsTest, AnalysisCountsTheDealsOwnActivitiesAndMail) {
  importMessages(user_, {{.id = "a1", .subject = "Tilbud", .body = "Kan I sende et tilbud?", .fromEmail = "lene@bageriet.dk", .hoursAgo = 5}});
  const auto id = createDeal("Webshop", "lene@bageriet.dk", "forhandling");
  // The due date lies far in the past, so the activity is overdue from the moment it is created.
  ok("POST", "/deals/" + id + "/activities", {{"activity_type", "call"}, {"title", "Ring"}, {"due_date", "2020-01-01"}});
  deals();  // the list reads the new mail first
  const auto analysis = ok("POST", "/deals/" + id + "/analyze")["analysis"];
  std::map<std::string, double> impacts;
  // Keyed by kind, so a single impact can be looked up without relying on the order of the
  // factors. A kind that is missing reads as 0 below.
  for (const auto& factor : analysis["factors"]) impacts[factor["kind"].get<std::string>()] = factor["impact"].get<double>();
  EXPECT_EQ(impacts["activity"], -5);
  EXPECT_EQ(impacts["mail"], -2) << "the customer wrote and was not answered";
  // Reading the analysis afterwards gives the factors that the analyze call returned.
  EXPECT_EQ(ok("GET", "/deals/" + id + "/analysis")["factors"], analysis["factors"]);

  // Completing the overdue activity through the task list takes the factor away.
  const auto activity = ok("GET", "/deals/" + id + "/activities")[0]["id"].get<std::string>();
  const auto done = service_.client().Put("/api/activities/" + activity, user_.headers(), R"({"status":"completed"})", "application/json");
  ASSERT_TRUE(done && done->status == 200);
  const auto other = service_.signUp("Other");
  // The id is valid and the activity exists, so the 404 comes from the tenant. Had the change gone
  // through, the activity would be pending and overdue again.
  const auto refused = service_.client().Put("/api/activities/" + activity, other.headers(), R"({"status":"pending"})", "application/json");
  EXPECT_EQ(refused->status, 404);
  for (const auto& factor : ok("POST", "/deals/" + id + "/analyze")["analysis"]["factors"]) EXPECT_NE(factor["kind"], "activity");
}

}  // namespace
}  // namespace norva::testing
