/*
 * Turns what is known about a deal into a win score, a health score and the lists of factors,
 * risks and recommendations that explain them. scoreDeal does the arithmetic on its arguments
 * alone and touches no database. analyzeDeal loads the deal, its signals, activities and mail,
 * passes them to scoreDeal, then writes the result back to the deal and may add a health alert.
 * Ages are measured from the `now` the caller gives, and several statements belong together, so
 * callers run analyzeDeal inside one transaction.
 */
#include "deals/WinScore.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "deals/DealStages.h"
#include "mail/Timestamps.h"

namespace norva::deals {

namespace {

// The sign of `points` also decides whether the signal is listed as a risk. The two texts are the
// Danish and English names shown for the factor.
struct SignalWeight {
  double points;
  const char* da;
  const char* en;
};

// Points a full-strength signal adds to or takes from the win score.
const std::map<std::string, SignalWeight>& weights() {
  // Built once, on the first call. A signal type without an entry here has no effect on the score,
  // so a new type needs a row before it counts.
  static const std::map<std::string, SignalWeight> table = {
      {"positive_response", {8, "Positivt svar", "Positive response"}},
      {"budget_confirmed", {10, "Budget bekræftet", "Budget confirmed"}},
      {"decision_maker", {6, "Beslutningstager med", "Decision maker involved"}},
      {"timeline_mention", {4, "Tidsplan nævnt", "Timeline mentioned"}},
      {"follow_up_request", {3, "Beder om opfølgning", "Follow-up requested"}},
      {"urgency", {6, "Haster for kunden", "Urgent interest"}},
      {"referral", {4, "Anbefaling", "Referral"}},
      {"meeting_booked", {8, "Møde booket", "Meeting booked"}},
      {"price_discussion", {3, "Prisdrøftelse", "Price discussion"}},
      {"information_request", {2, "Beder om information", "Information request"}},
      {"objection", {-8, "Indvending", "Objection"}},
      {"budget_concern", {-8, "Bekymring om budget", "Budget concern"}},
      {"competitor_mention", {-6, "Konkurrent nævnt", "Competitor mentioned"}},
      {"delay_request", {-10, "Ønsker at udskyde", "Delay requested"}},
      {"negative_sentiment", {-15, "Negativ tone", "Negative sentiment"}},
      {"ghosting", {-15, "Intet svar", "No response"}},
      {"stakeholder_change", {-5, "Ny kontaktperson", "Stakeholder change"}},
  };
  return table;
}

// Keeps one decimal, with halves going away from zero: 5.84 becomes 58.4, then 58, then 5.8.
double rounded(double value) { return std::round(value * 10) / 10; }

// The stage as the board names it, so a factor never shows a raw key.
std::string stageLabel(const std::string& stage, bool english) {
  static const std::map<std::string, std::pair<const char*, const char*>> labels = {
      {"kontakt", {"Kontakt", "Contact"}},     {"forhandling", {"Forhandling", "Negotiation"}},
      {"aftale", {"Aftale", "Agreement"}},     {"betaling", {"Betaling", "Payment"}},
      {"afsluttet", {"Afsluttet", "Closed"}}, {"tabt", {"Tabt", "Lost"}},
  };
  const auto found = labels.find(stage);
  // A stage outside the table comes back as its own key instead of failing.
  if (found == labels.end()) return stage;
  return english ? found->second.second : found->second.first;
}

}  // namespace

nlohmann::json scoreDeal(const std::string& stage, double daysInStage, const std::vector<ScoredSignal>& signals,
                         const std::string& language, const DealWork& work) {
  const bool english = language == "en";
  // The lambda returns a std::string by value, so passing temporaries, as the calls below do,
  // leaves no dangling reference.
  const auto text = [&](const std::string& da, const std::string& en) { return english ? en : da; };
  nlohmann::json factors = nlohmann::json::array();
  nlohmann::json risks = nlohmann::json::array();
  nlohmann::json recommendations = nlohmann::json::array();

  const double base = defaultProbability(stage);
  // The stage's base is the first factor. The impacts in `factors` add up to the win score before
  // it is clamped, so points added anywhere below need a factor too.
  factors.push_back({{"factor", text("Fase: ", "Stage: ") + stageLabel(stage, english)}, {"impact", base}, {"kind", "stage"}});
  // A closed deal is settled: signals, age and work no longer count, health is 100 for afsluttet
  // and 0 otherwise, and both advice lists stay empty.
  if (isClosedStage(stage)) {
    return {{"win_score", base}, {"health_score", stage == "afsluttet" ? 100 : 0}, {"factors", factors},
            {"risk_factors", risks}, {"recommendations", recommendations}};
  }

  // Each kind of signal counts once, at its strongest; a month-old signal counts half.
  std::map<std::string, double> strongest;
  for (const auto& signal : signals) {
    // Skipping unknown types here is what lets the at() further down find an entry for each key.
    if (!weights().contains(signal.type)) continue;
    // Exactly 30 days still counts in full; the halving starts just past that.
    const double weight = signal.strength * (signal.ageDays > 30 ? 0.5 : 1.0);
    // A new key starts at 0, so the kept weight is never negative. A 0.9 signal from 40 days ago
    // weighs 0.45 and loses to a fresh one of 0.6.
    strongest[signal.type] = std::max(strongest[signal.type], weight);
  }
  double signalPoints = 0;
  for (const auto& [type, weight] : strongest) {
    const auto& entry = weights().at(type);
    // Rounded before it is summed, so the listed impacts match the total. A budget_confirmed at
    // 0.45 gives 10 * 0.45 = 4.5.
    const double impact = rounded(entry.points * weight);
    signalPoints += impact;
    factors.push_back({{"factor", text(entry.da, entry.en)}, {"impact", impact}, {"kind", "signal"}, {"signal_type", type}});
    // Severity follows the table's points, not the weighted impact: a faint delay_request (-10) is
    // still high, while an objection (-8) is medium.
    if (entry.points < 0) {
      risks.push_back({{"factor", text(entry.da, entry.en)},
                       {"severity", entry.points <= -10 ? "high" : "medium"},
                       {"mitigation", type == "ghosting" ? text("Ring til kunden i stedet for at skrive", "Call instead of writing")
                                                         : text("Tag det op i næste samtale", "Raise it in the next conversation")}});
    }
  }

  double agePoints = 0;
  // Both limits are exclusive: 14 days costs nothing, 14.5 and 30 cost 5, and 30.5 costs 10.
  if (daysInStage > 30) {
    agePoints = -10;
  } else if (daysInStage > 14) {
    agePoints = -5;
  }
  if (agePoints < 0) {
    const auto days = std::to_string(static_cast<int>(daysInStage));
    factors.push_back({{"factor", text("I samme fase i " + days + " dage", "In the same stage for " + days + " days")},
                       {"impact", agePoints}, {"kind", "age"}});
    risks.push_back({{"factor", text("Dealen står stille", "The deal has stalled")},
                     {"severity", agePoints <= -10 ? "high" : "low"},
                     {"mitigation", text("Aftal et konkret næste skridt", "Agree on a concrete next step")}});
  }

  double workPoints = 0;
  // Adds the points and the factor in one step, so the sum and the explanation can't drift apart.
  const auto addWork = [&](const std::string& factor, double impact, const char* kind) {
    workPoints += impact;
    factors.push_back({{"factor", factor}, {"impact", impact}, {"kind", kind}});
  };
  // Without this test, a caller that passes no DealWork would be charged for missing
  // correspondence.
  if (work.known) {
    // Overdue activities are among the pending ones in analyzeDeal's counts, so they must be
    // tested first. One overdue beside three planned gives -5, not +4.
    if (work.overdueActivities > 0) {
      addWork(text("Overskredet aktivitet", "Overdue activity"), -5, "activity");
      risks.push_back({{"factor", text("En aftalt aktivitet er overskredet", "An agreed activity is overdue")},
                       {"severity", "medium"},
                       {"mitigation", text("Gør aktiviteten færdig eller flyt den", "Complete the activity or move it")}});
    } else if (work.pendingActivities > 0) {
      addWork(text("Næste skridt er planlagt", "Next step planned"), 4, "activity");
    } else {
      recommendations.push_back({{"action", text("Planlæg næste skridt", "Plan the next step")},
                                 {"reason", text("Der er ingen planlagte aktiviteter", "No activity is scheduled")}});
    }
    // The first matching branch wins, so silence beyond 21 days outranks an earlier dialogue.
    // Three mails in and two out, the last 5 days ago, give +5; at 10 days they give +2. Recent
    // mail that only went out changes nothing.
    const int mails = work.mailsIn + work.mailsOut;
    if (mails == 0) {
      addWork(text("Ingen korrespondance endnu", "No correspondence yet"), -3, "mail");
    } else if (work.daysSinceLastMail > 21) {
      const auto days = std::to_string(static_cast<int>(work.daysSinceLastMail));
      addWork(text("Ingen mail i " + days + " dage", "No mail for " + days + " days"), -6, "mail");
    } else if (work.mailsIn > 0 && work.mailsOut > 0) {
      addWork(text("Løbende dialog (" + std::to_string(mails) + " mails)", "Ongoing exchange (" + std::to_string(mails) + " emails)"),
              work.daysSinceLastMail <= 7 ? 5 : 2, "mail");
    } else if (work.mailsOut == 0) {
      addWork(text("Kunden venter på svar", "The customer is waiting for an answer"), -2, "mail");
      recommendations.push_back({{"action", text("Svar kunden", "Answer the customer")},
                                 {"reason", text("Kundens mails er ikke besvaret", "The customer's mail has not been answered")}});
    }
  }

  // An open deal stays between 1 and 99, never certain either way. A base of 50 with signals 6,
  // age -5 and work -3 gives 48.
  const double win = std::clamp(base + signalPoints + agePoints + workPoints, 1.0, 99.0);
  // Health starts at 60 whatever the stage. The same points give 60 + 9 - 10 - 6 = 53.
  const double health = std::clamp(60 + signalPoints * 1.5 + agePoints * 2 + workPoints * 2, 0.0, 100.0);
  if (strongest.contains("meeting_booked") == false && stage == "kontakt") {
    recommendations.push_back({{"action", text("Foreslå et møde", "Propose a meeting")},
                               {"reason", text("Et møde flytter en ny kontakt hurtigst videre", "A meeting moves a new contact on fastest")}});
  }
  if (strongest.contains("ghosting")) {
    recommendations.push_back({{"action", text("Ring til kunden", "Call the customer")},
                               {"reason", text("Kunden har ikke svaret i lang tid", "The customer has not answered for a long time")}});
  }
  // This entry has no `reason`, so readers of the list must treat that key as optional.
  if (stage == "aftale" || stage == "betaling") {
    recommendations.push_back({{"action", text("Send faktura og bekræft leveringen", "Send the invoice and confirm delivery")}});
  }
  return {{"win_score", rounded(win)},     {"health_score", rounded(health)}, {"factors", factors},
          {"risk_factors", risks},         {"recommendations", recommendations}};
}

std::optional<nlohmann::json> analyzeDeal(Connection& connection, const Identity& identity, const std::string& id,
                                          const std::string& language, TimePoint now) {
  std::string stage;
  TimePoint stageSince = now;
  {
    auto row = connection.query("SELECT stage, stage_changed_at FROM deals WHERE id = ? AND user_id = ? AND tenant_id = ?");
    // The ownership check for the whole function: later statements go mainly by deal id and rely
    // on it. Nothing has been written when it fails.
    if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
    stage = row.text(0);
    // An unreadable timestamp counts as now, which gives age 0 and no penalty.
    stageSince = mail::parseIsoTime(row.text(1)).value_or(now);
  }
  const auto days = [&](TimePoint since) {
    return std::chrono::duration<double>(now - since).count() / 86400.0;
  };
  std::vector<ScoredSignal> signals;
  {
    auto rows = connection.query("SELECT signal_type, signal_strength, signal_at FROM deal_signals WHERE deal_id = ?");
    rows.bind(id);
    while (rows.step()) {
      signals.push_back({rows.text(0), rows.real(1), days(mail::parseIsoTime(rows.text(2)).value_or(now))});
    }
  }
  DealWork work;
  work.known = true;
  {
    // The first ten characters are the date, and dates in that form sort as text. An activity due
    // today is therefore not overdue.
    const auto today = formatIsoTime(now).substr(0, 10);
    auto row = connection.query(
        "SELECT count(*), coalesce(sum(due_date < ?), 0) FROM deal_activities WHERE deal_id = ? AND status = 'pending'");
    row.bind(today).bind(id).step();
    work.pendingActivities = static_cast<int>(row.integer(0));
    work.overdueActivities = static_cast<int>(row.integer(1));
  }
  {
    auto row = connection.query(
        "SELECT coalesce(sum(e.direction = 'incoming'), 0), coalesce(sum(e.direction <> 'incoming'), 0), max(e.received_at) "
        "FROM deal_emails l JOIN emails e ON e.id = l.email_id WHERE l.deal_id = ? AND e.user_id = ?");
    row.bind(id).bind(identity.userId).step();
    work.mailsIn = static_cast<int>(row.integer(0));
    work.mailsOut = static_cast<int>(row.integer(1));
    // With no mail the maximum is null and the field keeps its -1; scoreDeal tests the mail count
    // before it looks at the days.
    if (!row.isNull(2)) work.daysSinceLastMail = days(mail::parseIsoTime(row.text(2)).value_or(now));
  }
  auto analysis = scoreDeal(stage, days(stageSince), signals, language, work);
  const auto stamp = formatIsoTime(now);
  // Set before the dump, so the stored JSON and the returned one are the same and agree with
  // last_analyzed_at.
  analysis["last_analysis_at"] = stamp;
  connection
      .query("UPDATE deals SET win_score = ?, health_score = ?, analysis = ?, last_analyzed_at = ? WHERE id = ?")
      .bind(analysis["win_score"].get<double>())
      .bind(analysis["health_score"].get<double>())
      .bind(analysis.dump())
      .bind(stamp)
      .bind(id)
      .run();
  const double health = analysis["health_score"].get<double>();
  // Closed deals are left out because a lost one has health 0 and would raise an alert at each
  // analysis.
  if (health < 40 && !isClosedStage(stage)) {
    const bool alerted = connection
                             .query("SELECT 1 FROM deal_notifications WHERE deal_id = ? AND notification_type = 'health_alert' "
                                    "AND dismissed_at IS NULL")
                             .bind(id)
                             .step();
    // One open alert per deal is enough. Once it is dismissed, the next analysis with low health
    // may raise a new one.
    if (!alerted) {
      connection
          .query("INSERT INTO deal_notifications (id, tenant_id, user_id, deal_id, notification_type, details, created_at) "
                 "VALUES (?, ?, ?, ?, 'health_alert', ?, ?)")
          .bind(newId())
          .bind(identity.tenantId)
          .bind(identity.userId)
          .bind(id)
          .bind(nlohmann::json{{"health_score", health}}.dump())
          .bind(stamp)
          .run();
    }
  }
  return analysis;
}

}  // namespace norva::deals
