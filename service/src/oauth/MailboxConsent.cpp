#include <optional>

#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/Request.h"
#include "integrations/IntegrationStore.h"
#include "oauth/CallbackAddress.h"
#include "oauth/ConsentFlow.h"
#include "oauth/ConsentPage.h"
#include "oauth/PageReply.h"

// The stand-in for a mailbox provider's consent: the account that asked for the page (bound to
// the state) connects its mailbox under its own address; the mail arrives with a full sync.
namespace norva::oauth {

namespace {

std::optional<AccountName> accountName(Connection& connection, const ConsentGrant& grant) {
  auto row = connection.query("SELECT name, email FROM users WHERE id = ? AND tenant_id = ?");
  if (!row.bind(grant.userId).bind(grant.tenantId).step()) return std::nullopt;
  return AccountName{row.text(0), row.text(1)};
}

}  // namespace

Reply showMailboxPage(ConsentServices& services, const ConsentRequest& consent) {
  const auto account = services.context.database.read(
      [&](Connection& connection) { return accountName(connection, consent.grant); });
  if (!account) return expiredReply(consent.texts);
  return pageReply(mailboxPage(consent.provider, consent.texts, consent.state, *account));
}

Reply decideMailbox(ConsentServices& services, const ConsentRequest& consent, const Request& request) {
  auto& context = services.context;
  const bool allowed = request.formField("decision") == "allow";
  const auto now = context.clock();
  const bool live = context.database.transaction([&](Connection& connection) {
    const auto grant = StateStore::consume(connection, consent.state, consent.provider.key, now);
    if (!grant) return false;
    if (!allowed) return true;
    const auto account = accountName(connection, *grant);
    if (!account) return false;
    integrations::IntegrationStore::connect(
        connection, {grant->tenantId, grant->userId, std::string(consent.provider.key)}, account->email, now);
    return true;
  });
  if (!live) return expiredReply(consent.texts);

  const std::string provider(consent.provider.key);
  if (!allowed) {
    const std::string denied(consent.texts.mailboxDenied);
    return returnToProgram(consent.texts,
                           callbackAddress(provider, {{"status", "error"}, {"error", denied}, {"message", denied}}));
  }
  return returnToProgram(
      consent.texts,
      callbackAddress(provider, {{"status", "success"},
                                 {"message", withProvider(consent.texts.mailboxConnected, consent.provider.name)}}));
}

}  // namespace norva::oauth
