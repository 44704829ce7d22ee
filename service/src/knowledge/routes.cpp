#include "knowledge/routes.h"

#include <algorithm>

#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "knowledge/KnowledgeMatch.h"

namespace norva {

namespace {

knowledge::MatchText matchText(const Request& request) {
  const auto& body = request.body();
  knowledge::MatchText text;
  text.subject = optionalString(body, "subject").value_or("");
  text.body = optionalString(body, "body").value_or("");
  if (hasField(body, "limit") && !body["limit"].is_null()) {
    if (!body["limit"].is_number_integer()) throw invalidField("Field 'limit' must be a whole number");
    text.limit = std::clamp<std::int64_t>(body["limit"].get<std::int64_t>(), 1, 50);
  }
  return text;
}

using Matcher = nlohmann::json (*)(Connection&, const Identity&, const knowledge::MatchText&);

Reply ranked(ServiceContext& context, Request& request, Matcher match) {
  const auto text = matchText(request);
  return Reply::json(
      context.database.read([&](Connection& connection) { return match(connection, request.identity(), text); }));
}

Reply handleMatchFaqs(ServiceContext& context, Request& request) {
  return ranked(context, request, knowledge::matchFaqs);
}
Reply handleMatchKnowledge(ServiceContext& context, Request& request) {
  return ranked(context, request, knowledge::matchKnowledge);
}
Reply handleMatchWebsite(ServiceContext& context, Request& request) {
  return ranked(context, request, knowledge::matchWebsite);
}

}  // namespace

void registerKnowledgeRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  router.post("/faq-templates/match", bind(handleMatchFaqs));
  router.post("/knowledge/match", bind(handleMatchKnowledge));
  router.post("/website/match", bind(handleMatchWebsite));
}

}  // namespace norva
