#include "oauth/routes.h"

#include <memory>

#include "auth/routes.h"
#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/Router.h"
#include "oauth/CallbackAddress.h"
#include "oauth/ConsentFlow.h"
#include "oauth/PageReply.h"

namespace norva::oauth {

namespace {

// The consent form carries the state, the decision and, on the sign-on page, three short fields.
constexpr std::size_t maximumConsentFormBytes = 16 * 1024;

std::string consentAddress(const ServiceContext& context, const Provider& provider, const std::string& state) {
  return context.settings.publicUrl + "/api/oauth/" + std::string(provider.key) + "/consent?state=" +
         percentEncode(state);
}

Reply authorize(ServiceContext& context, const Provider& provider, ConsentGrant grant) {
  const auto lifetime = std::chrono::seconds(context.settings.consentStateSeconds);
  const auto state = context.database.transaction(
      [&](Connection& connection) { return StateStore::issue(connection, grant, context.clock(), lifetime); });
  return Reply::json({{"auth_url", consentAddress(context, provider, state)}});
}

// Sign-on pages are in the browser's language (the authorize call comes without one).
Reply handleSignOnAuthorize(ServiceContext& context, const Provider& provider) {
  return authorize(context, provider, {std::string(provider.key), "", "", ""});
}

// The query may repeat the account; it may not name another one.
Reply handleMailboxAuthorize(ServiceContext& context, const Provider& provider, Request& request) {
  const auto& identity = request.identity();
  const auto tenant = request.query("tenant_id").value_or("");
  const auto user = request.query("user_id").value_or("");
  if ((!tenant.empty() && tenant != identity.tenantId) || (!user.empty() && user != identity.userId)) {
    throw forbidden("The tenant or user does not match the signed-in account");
  }
  const std::string language = request.language() == "da" ? "da" : "en";
  return authorize(context, provider, {std::string(provider.key), identity.tenantId, identity.userId, language});
}

const ConsentTexts& textsFor(const ConsentGrant& grant, const Request& request) {
  return consentTexts(grant.language.empty() ? pageLanguage(request.header("Accept-Language").value_or(""))
                                             : grant.language);
}

const ConsentTexts& browserTexts(const Request& request) {
  return consentTexts(pageLanguage(request.header("Accept-Language").value_or("")));
}

Reply handleConsent(ConsentServices& services, Request& request, bool decided) {
  const auto* provider = findProvider(request.parameter("provider"));
  if (provider == nullptr) return pageReply(expiredPage(browserTexts(request)), 404);
  const std::string state = decided ? request.formField("state") : request.query("state").value_or("");
  const auto grant = services.context.database.read([&](Connection& connection) {
    return StateStore::find(connection, state, provider->key, services.context.clock());
  });
  if (!grant) return expiredReply(browserTexts(request));

  const ConsentRequest consent{*provider, state, *grant, textsFor(*grant, request)};
  if (provider->kind == ProviderKind::signOn) {
    return decided ? decideSignOn(services, consent, request) : showSignOnPage(services, consent);
  }
  return decided ? decideMailbox(services, consent, request) : showMailboxPage(services, consent);
}

}  // namespace

Reply expiredReply(const ConsentTexts& texts) { return pageReply(expiredPage(texts), 400); }

ConsentServices::ConsentServices(ServiceContext& serviceContext)
    : context(serviceContext),
      sessions(makeSessionStore(serviceContext)) {}

void registerOAuthRoutes(Router& router, ServiceContext& context) {
  const RouteOptions open{.access = Access::open};
  for (const auto* key : {"microsoft", "apple"}) {
    const auto& provider = *findProvider(key);
    router.get("/oauth/" + std::string(key) + "/authorize",
               [&context, &provider](Request&) { return handleSignOnAuthorize(context, provider); }, open);
  }
  for (const auto* key : {"gmail", "outlook"}) {
    const auto& provider = *findProvider(key);
    router.get("/oauth/" + std::string(key) + "/authorize",
               [&context, &provider](Request& request) { return handleMailboxAuthorize(context, provider, request); });
  }

  auto services = std::make_shared<ConsentServices>(context);
  router.get("/oauth/{provider}/consent",
             [services](Request& request) { return handleConsent(*services, request, false); }, open);
  router.post("/oauth/{provider}/consent",
              [services](Request& request) { return handleConsent(*services, request, true); },
              {.access = Access::open, .body = BodyKind::form, .maxBodyBytes = maximumConsentFormBytes});
}

}  // namespace norva::oauth
