#include "styles/routes.h"

#include <memory>

#include "core/ServiceContext.h"
#include "core/UiText.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "styles/StyleJobs.h"
#include "styles/StyleStore.h"
#include "styles/WritingStyle.h"

namespace norva {

namespace {

using styles::StyleStore;

const char* const styleNotFound = "Writing style not found";

constexpr UiText jobStarted{
    "Skrivestilen bliver lært af dine sendte e-mails",
    "The writing style is being learned from your sent emails",
    "Skrivestilen læres fra dine sendte e-poster",
    "Skrivstilen lärs in från dina skickade mejl",
    "Der Schreibstil wird aus Ihren gesendeten E-Mails gelernt",
};

void refuseStandard(const std::string& id) {
  if (styles::isStandardId(id)) throw forbidden("Standard writing styles cannot be changed");
}

styles::TrainingRequest trainingRequest(const Request& request) {
  const auto& body = request.body();
  styles::TrainingRequest training;
  training.profileName = trimmed(requiredString(body, "profile_name"));
  if (training.profileName.empty()) throw invalidField("Field 'profile_name' must not be empty");
  if (training.profileName.size() > 200) throw invalidField("Field 'profile_name' is longer than 200 characters");
  if (hasField(body, "num_emails") && !body["num_emails"].is_null()) {
    if (!body["num_emails"].is_number_integer()) throw invalidField("Field 'num_emails' must be a whole number");
    const auto count = body["num_emails"].get<long long>();
    if (count < 1 || count > 1000) throw invalidField("Field 'num_emails' must be between 1 and 1000");
    training.emailCount = static_cast<int>(count);
  }
  training.provider = optionalString(body, "provider").value_or("");
  if (!training.provider.empty() && training.provider != "gmail" && training.provider != "outlook") {
    throw invalidField("Field 'provider' must be gmail or outlook");
  }
  training.select = optionalBool(body, "is_default").value_or(false);
  training.language = request.language();
  return training;
}

nlohmann::json jobJson(const styles::StyleJobStatus& status) {
  return {{"job_id", status.id},
          {"status", status.status},
          {"profile_id", status.profileId.empty() ? nlohmann::json() : nlohmann::json(status.profileId)},
          {"error", status.error.empty() ? nlohmann::json() : nlohmann::json(status.error)},
          {"progress_step", status.step.empty() ? nlohmann::json() : nlohmann::json(status.step)},
          {"progress_percent", status.percent}};
}

Reply handleList(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read(
      [&](Connection& connection) { return StyleStore::list(connection, request.identity(), request.language()); }));
}

Reply handleOne(ServiceContext& context, Request& request) {
  auto profile = context.database.read([&](Connection& connection) {
    return StyleStore::find(connection, request.identity(), request.parameter("id"), request.language());
  });
  if (!profile) throw notFound(styleNotFound);
  return Reply::json(std::move(*profile));
}

Reply handleUpdate(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  refuseStandard(id);
  const auto now = context.clock();
  auto profile = context.database.transaction([&](Connection& connection) {
    return StyleStore::update(connection, request.identity(), id, request.body(), request.language(), now);
  });
  if (!profile) throw notFound(styleNotFound);
  return Reply::json(std::move(*profile));
}

Reply handleDelete(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  refuseStandard(id);
  const bool removed = context.database.transaction(
      [&](Connection& connection) { return StyleStore::remove(connection, request.identity(), id); });
  if (!removed) throw notFound(styleNotFound);
  return Reply::noContent();
}

Reply handleSetActive(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  const bool selected = context.database.transaction(
      [&](Connection& connection) { return StyleStore::select(connection, request.identity(), id); });
  if (!selected) throw notFound(styleNotFound);
  return Reply::json({{"id", id}, {"is_default", true}});
}

Reply handleSharing(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  refuseStandard(id);
  const auto value = request.query("shared_with_organization").value_or("");
  if (value != "true" && value != "false") {
    throw invalidField("Query parameter 'shared_with_organization' must be true or false");
  }
  const bool shared = value == "true";
  const auto now = context.clock();
  const bool found = context.database.transaction(
      [&](Connection& connection) { return StyleStore::share(connection, request.identity(), id, shared, now); });
  if (!found) throw notFound(styleNotFound);
  return Reply::json({{"id", id}, {"shared_with_organization", shared}});
}

Reply handleGenerate(ServiceContext& context, Request& request) {
  const auto training = trainingRequest(request);
  const auto result = styles::trainStyle(context.database, context.clock(), request.identity(), training);
  if (!result.profileId) throw invalidField(result.error);
  return Reply::json({{"profile_id", *result.profileId},
                      {"emails_analyzed", result.analyzed},
                      {"emails_fetched", result.fetched},
                      {"emails_skipped", result.skipped}},
                     201);
}

}  // namespace

void registerStyleRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  auto jobs = std::make_shared<styles::StyleJobs>(context);
  router.get("/tone-profiles", bind(handleList));
  router.get("/tone-profiles/{id}", bind(handleOne));
  router.patch("/tone-profiles/{id}", bind(handleUpdate));
  router.httpDelete("/tone-profiles/{id}", bind(handleDelete));
  router.post("/tone-profiles/{id}/set-active", bind(handleSetActive));
  router.put("/tone-profiles/{id}/sharing", bind(handleSharing));
  router.post("/tone-profiles/generate", bind(handleGenerate));
  router.post("/tone-profiles/generate-async", [jobs](Request& request) {
    const auto status = jobs->start(request.identity(), trainingRequest(request));
    return Reply::json({{"job_id", status.id}, {"message", textIn(jobStarted, request.language())}}, 202);
  });
  router.get("/tone-profiles/generation-status/{job_id}", [jobs](Request& request) {
    const auto status = jobs->find(request.identity(), request.parameter("job_id"));
    if (!status) throw notFound("Generation job not found");
    return Reply::json(jobJson(*status));
  });
}

}  // namespace norva
