#include "feedback/routes.h"

#include "auth/EmailAddress.h"
#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"

namespace norva {

namespace {

constexpr std::size_t minMessageLength = 10;
constexpr std::size_t maxMessageBytes = 10000;

Reply handleFeedback(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const auto message = trimmed(requiredString(body, "message"));
  if (message.size() < minMessageLength) throw invalidField("Please write a bit more so we can understand your idea");
  if (message.size() > maxMessageBytes) throw invalidField("Field 'message' is too long");
  std::optional<std::string> contact;
  if (auto given = optionalString(body, "contact"); given && !trimmed(*given).empty()) {
    contact = normalizeEmail(trimmed(*given));
    if (!isValidEmail(*contact)) throw invalidField("Field 'contact' must be an e-mail address");
  }
  auto contextPath = trimmed(optionalString(body, "contextPath").value_or(""));
  if (contextPath.size() > 200) throw invalidField("Field 'contextPath' is too long");
  const auto id = newId();
  const auto now = context.clock();
  context.database.transaction([&](Connection& connection) {
    connection
        .query("INSERT INTO feedback_messages (id, tenant_id, user_id, message, contact, context_path, created_at) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(id).bind(request.identity().tenantId).bind(request.identity().userId).bind(message).bind(contact)
        .bind(contextPath).bind(formatIsoTime(now)).run();
  });
  return Reply::json({{"id", id}, {"received", true}}, 201);
}

}  // namespace

void registerFeedbackRoutes(Router& router, ServiceContext& context) {
  router.post("/feedback", withContext(context, handleFeedback));
}

}  // namespace norva
