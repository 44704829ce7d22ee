#include "styles/StyleTraining.h"

#include "assistant/html_text.h"
#include "core/ServiceContext.h"
#include "core/UiText.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "styles/StyleLearner.h"
#include "styles/StyleStore.h"

namespace norva::styles {

namespace {

constexpr UiText noSentMail{
    "Der blev ikke fundet nogen sendte e-mails at lære af",
    "No sent emails were found to learn from",
    "Det ble ikke funnet noen sendte e-poster å lære av",
    "Inga skickade mejl hittades att lära av",
    "Es wurden keine gesendeten E-Mails zum Lernen gefunden",
};
constexpr UiText tooFewWords{
    "De sendte e-mails indeholdt ikke nok tekst til at lære en skrivestil",
    "The sent emails did not hold enough text to learn a writing style",
    "De sendte e-postene inneholdt ikke nok tekst til å lære en skrivestil",
    "De skickade mejlen innehöll inte tillräckligt med text för att lära en skrivstil",
    "Die gesendeten E-Mails enthielten nicht genug Text, um einen Schreibstil zu lernen",
};

std::string recipientName(const std::string& toJson) {
  const auto list = nlohmann::json::parse(toJson, nullptr, false);
  if (!list.is_array() || list.empty()) return "";
  const auto& first = list.front();
  if (first.is_object() && first.contains("name") && first["name"].is_string()) return first["name"];
  return "";
}

std::vector<SentSample> sentMail(Connection& connection, const Identity& identity, const TrainingRequest& request) {
  auto rows = connection.query(
      "SELECT subject, body_text, body_html, to_json FROM emails WHERE user_id = ? AND tenant_id = ? "
      "AND direction = 'outgoing' AND folder != 'trash' AND (? = '' OR provider = ?) "
      "ORDER BY received_at DESC LIMIT ?");
  rows.bind(identity.userId).bind(identity.tenantId).bind(request.provider).bind(request.provider)
      .bind(request.emailCount);
  std::vector<SentSample> samples;
  while (rows.step()) {
    samples.push_back({rows.text(0), rows.text(1).empty() ? assistant::htmlToText(rows.text(2)) : rows.text(1),
                       recipientName(rows.text(3))});
  }
  return samples;
}

}  // namespace

TrainingResult trainStyle(Database& database, TimePoint now, const Identity& identity, const TrainingRequest& request,
                          const TrainingProgress& progress) {
  const auto report = [&](const char* step, int percent) {
    if (progress) progress(step, percent);
  };
  TrainingResult result;
  report("finding_emails", 10);
  const auto samples = database.read([&](Connection& connection) { return sentMail(connection, identity, request); });
  result.fetched = static_cast<int>(samples.size());
  if (samples.empty()) {
    result.error = textIn(noSentMail, request.language);
    return result;
  }
  report("analyzing_emails", 35);
  auto learned = learnStyle(samples);
  result.analyzed = learned.analyzed;
  result.skipped = learned.skipped;
  if (learned.analyzed == 0) {
    result.error = textIn(tooFewWords, request.language);
    return result;
  }
  report("training_model", 70);
  auto& profile = learned.profile;
  profile["name"] = request.profileName;
  profile["emails_analyzed"] = learned.analyzed;
  profile["emails_fetched"] = result.fetched;
  profile["emails_skipped"] = learned.skipped;
  profile["emails_errors"] = 0;
  report("finalizing", 90);
  result.profileId = database.transaction([&](Connection& connection) {
    auto address = connection.query(
        "SELECT from_email FROM emails WHERE user_id = ? AND tenant_id = ? AND direction = 'outgoing' "
        "AND (? = '' OR provider = ?) ORDER BY received_at DESC LIMIT 1");
    address.bind(identity.userId).bind(identity.tenantId).bind(request.provider).bind(request.provider);
    profile["email_address"] = address.step() ? nlohmann::json(address.text(0)) : nlohmann::json();
    return StyleStore::add(connection, identity, profile, request.select, now);
  });
  return result;
}

void ensureDemoStyle(ServiceContext& context, const std::string& tenantId, const std::string& userId) {
  const Identity identity{tenantId, userId, ""};
  const bool has = context.database.read([&](Connection& connection) { return StyleStore::hasOwn(connection, identity); });
  if (has) return;
  TrainingRequest request;
  request.profileName = "Min skrivestil";
  request.emailCount = 200;
  request.select = true;
  trainStyle(context.database, context.clock(), identity, request);
}

}  // namespace norva::styles
