/*
 * Seeds a demo user's pipeline from the cast of the demo mailbox, inside one transaction. People
 * whose mail is already stored are matched with fixed plans; each gets a customer and a deal that
 * is created in the past and walked to its stage through DealStore, so its history looks lived in.
 * Contacts are then tagged, the mail is scanned and every deal is analysed, in that order, since
 * the later steps work on the rows made before. The mailbox must be filled first, because people
 * without mail are skipped.
 */
#include "deals/DemoPipeline.h"

#include <chrono>
#include <vector>

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "core/Time.h"
#include "customers/CustomerStore.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "deals/DealStages.h"
#include "deals/DealStore.h"
#include "deals/MailScan.h"
#include "deals/WinScore.h"
#include "demo/mailbox_cast.h"

namespace norva::deals {

namespace {

using std::chrono::hours;

// Where each customer's deal stands: a spread over the pipeline, newest deals at the front.
struct Plan {
  std::string stage;
  double value;
  std::string priority;
  // Both ages count back from now. hoursInStage must not exceed 24 * createdDaysAgo, or the last
  // move would fall before the creation; 8 days with 24 * 8 hours is the limit case.
  int createdDaysAgo;
  int hoursInStage;
};

// Handed out in order, so the first person with mail gets the first plan. The length also caps how
// many deals are made.
const std::vector<Plan>& plans() {
  static const std::vector<Plan> list = {
      {"kontakt", 45000, "high", 2, 40},        {"forhandling", 85000, "medium", 21, 3},
      {"aftale", 120000, "high", 30, 24 * 6},   {"betaling", 38000, "medium", 40, 24 * 3},
      {"forhandling", 62000, "low", 18, 24 * 9}, {"afsluttet", 54000, "medium", 60, 24 * 12},
      {"kontakt", 28000, "medium", 8, 24 * 8},   {"tabt", 95000, "medium", 50, 24 * 20},
      {"aftale", 74000, "medium", 35, 24 * 4},   {"forhandling", 150000, "high", 25, 24 * 16},
      {"kontakt", 22000, "low", 5, 24 * 5},      {"betaling", 46000, "medium", 45, 24 * 2},
  };
  return list;
}

// Any language other than "en" gets the Danish title. The website project leaves the switch and
// shares the final return, which also covers values without a case.
std::string titleFor(const demo::mailbox::Persona& customer) {
  const bool english = customer.language == "en";
  switch (customer.project) {
    case demo::mailbox::Project::webshop: return (english ? "Webshop for " : "Webshop til ") + customer.organisation;
    case demo::mailbox::Project::booking: return (english ? "Booking system for " : "Bookingsystem til ") + customer.organisation;
    case demo::mailbox::Project::website: break;
  }
  return (english ? "New website for " : "Ny hjemmeside til ") + customer.organisation;
}

bool wroteToUs(Connection& connection, const Identity& identity, const std::string& email) {
  return connection.query("SELECT 1 FROM emails WHERE user_id = ? AND tenant_id = ? AND from_email = ? LIMIT 1")
      .bind(identity.userId)
      .bind(identity.tenantId)
      .bind(email)
      .step();
}

// No suggestion_id is set, so dismissing one of these rejects nothing. `at` is the planned past
// time, which puts the notice in its right place among the others.
void notify(Connection& connection, const Identity& identity, const std::string& dealId, const std::string& type,
            const nlohmann::json& details, TimePoint at) {
  connection
      .query("INSERT INTO deal_notifications (id, tenant_id, user_id, deal_id, notification_type, details, created_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(newId())
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(dealId)
      .bind(type)
      .bind(details.dump())
      .bind(formatIsoTime(at))
      .run();
}

}  // namespace

void ensureDemoPipeline(ServiceContext& context, const std::string& tenantId, const std::string& userId) {
  const Identity identity{tenantId, userId, ""};
  const auto now = context.clock();
  context.database.transaction([&](Connection& connection) {
    // A user with any deal is left alone, which makes repeated calls harmless and keeps the user's
    // own deals from being mixed with demo ones.
    if (connection.query("SELECT 1 FROM deals WHERE user_id = ? LIMIT 1").bind(userId).step()) return;
    demo::MailboxOwner owner;
    {
      auto row = connection.query(
          "SELECT u.name, u.email, t.name FROM users u JOIN tenants t ON t.id = u.tenant_id WHERE u.id = ? AND u.tenant_id = ?");
      if (!row.bind(userId).bind(tenantId).step()) return;
      owner = {row.text(0), row.text(1), row.text(2)};
    }
    const auto cast = demo::mailbox::castFor(owner);
    std::vector<demo::mailbox::Persona> people = cast.customers;
    // One prospect already has a deal; the others' enquiries wait as proposed deals.
    if (!cast.prospects.empty()) people.insert(people.begin(), cast.prospects.front());
    std::size_t planned = 0;
    for (const auto& person : people) {
      if (planned == plans().size()) break;
      if (!wroteToUs(connection, identity, person.email)) continue;
      // The plan index moves only for people who wrote, so skipped people leave no gap in the
      // spread.
      const auto& plan = plans()[planned++];
      const auto created = now - hours(24 * plan.createdDaysAgo);
      const auto movedAt = now - hours(plan.hoursInStage);
      NewDeal deal;
      deal.title = titleFor(person);
      deal.value = plan.value;
      deal.priority = plan.priority;
      deal.customerId = CustomerStore::findOrCreate(connection, identity, person.email, person.name, person.organisation, created);
      const auto id = DealStore::create(connection, identity, deal, created);
      // Walk the pipeline up to the planned stage, the last step at `movedAt`.
      const auto target = *stageIndex(plan.stage);
      // A lost deal takes two steps, one ordinary stage and then "tabt", instead of passing
      // through every stage before it. Other deals take one step per stage index.
      const int steps = plan.stage == "tabt" ? 2 : target;
      for (int step = 1; step <= steps; ++step) {
        const auto stage = plan.stage == "tabt" && step == steps ? std::string("tabt") : std::string(stageKeys[step]);
        // Spreads the moves evenly. Created 50 days ago and 20 days in stage leaves 30 days for
        // two steps: the first falls 35 days ago, the second 20. With zero steps the loop never
        // runs, so nothing is divided by zero.
        const auto at = created + (movedAt - created) * step / steps;
        DealStore::changeStage(connection, identity, id, stage, StageSource::user, at);
      }
      // Written last, so the deal ends with its planned stage's default whatever the creation and
      // moves left there.
      connection.query("UPDATE deals SET probability = ? WHERE id = ?").bind(defaultProbability(plan.stage)).bind(id).run();
      if (plan.createdDaysAgo <= 2) notify(connection, identity, id, "deal_created", nlohmann::json::object(), created);
      // Only recent moves are announced; in the current plans that is the one made 3 hours ago.
      // The steps test also keeps `steps - 1` from going below zero.
      if (plan.hoursInStage <= 24 && steps > 0) {
        notify(connection, identity, id, "stage_auto_changed",
               {{"from_stage", stageKeys[steps - 1]}, {"to_stage", plan.stage}}, movedAt);
      }
    }
    // Every customer and prospect who wrote is a contact, grouped by company, with or without a deal.
    for (const auto* group : {&cast.customers, &cast.prospects}) {
      for (const auto& person : *group) {
        if (!wroteToUs(connection, identity, person.email)) continue;
        const auto id = CustomerStore::findOrCreate(connection, identity, person.email, person.name, person.organisation,
                                                    now - hours(24 * 60));
        // Replaces the whole tag list with a single tag.
        connection.query("UPDATE customers SET tags = ? WHERE id = ?")
            .bind(nlohmann::json::array({person.relation == "prospect" ? "lead" : "kunde"}).dump())
            .bind(id)
            .run();
      }
    }
    scanNewMail(connection, identity, now);
    // Ids are read after the scan and collected first, so no select on deals is open while they
    // are analysed.
    std::vector<std::string> ids;
    {
      auto rows = connection.query("SELECT id FROM deals WHERE user_id = ?");
      rows.bind(userId);
      while (rows.step()) ids.push_back(rows.text(0));
    }
    for (const auto& id : ids) analyzeDeal(connection, identity, id, "da", now);
  });
}

}  // namespace norva::deals
