#include "auth/AccountStore.h"
#include "auth/EmailAddress.h"
#include "auth/PasswordHasher.h"
#include "auth/LoginThrottle.h"
#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Request.h"
#include "oauth/CallbackAddress.h"
#include "oauth/ConsentFlow.h"
#include "oauth/ConsentPage.h"
#include "oauth/PageReply.h"
#include "oauth/SignOnIdentities.h"

// The stand-in for a provider's sign-in. The page names the provider account by its address; a
// new address becomes a new Norva account with its own tenant (with a password when one is
// given). An account with a password must give it: the page alone signs in only the accounts
// this provider created without one.
namespace norva::oauth {

namespace {

constexpr std::size_t maximumNameLength = 200;

struct SignOnAnswer {
  std::string email;
  std::string name;
  std::string password;
};

// Who Allow signs in: an existing account, or the account to create; and how the provider's
// link to it is recorded.
struct SignOnAccount {
  std::optional<AccountIds> existing;
  std::optional<NewAccount> created;
  bool passwordless = false;
};

Reply formAgain(const ConsentRequest& consent, const SignOnAnswer& answer, std::string_view error, int status) {
  return pageReply(
      signOnPage(consent.provider, consent.texts, consent.state, {answer.email, answer.name, std::string(error)}),
      status);
}

// An address of the stand-in provider for someone who has none at hand; any other may be typed.
std::string standInAddress(const Provider& provider) {
  return std::string(provider.key) + ".user." + randomToken(6) + "@example.com";
}

Reply deny(ConsentServices& services, const ConsentRequest& consent) {
  const bool live = services.context.database.transaction([&](Connection& connection) {
    return StateStore::consume(connection, consent.state, consent.provider.key, services.context.clock()).has_value();
  });
  if (!live) return expiredReply(consent.texts);
  return returnToProgram(consent.texts, callbackAddress(consent.provider.key,
                                                        {{"status", "error"}, {"error", std::string(consent.texts.signOnDenied)}}));
}

}  // namespace

Reply showSignOnPage(ConsentServices& services, const ConsentRequest& consent) {
  const auto& settings = services.context.settings;
  SignOnForm form;
  form.email = settings.demo ? settings.demoEmail : standInAddress(consent.provider);
  if (settings.demo) form.name = "Demo Bruger";
  return pageReply(signOnPage(consent.provider, consent.texts, consent.state, form));
}

Reply decideSignOn(ConsentServices& services, const ConsentRequest& consent, const Request& request) {
  if (request.formField("decision") != "allow") return deny(services, consent);
  auto& context = services.context;
  const std::string provider(consent.provider.key);
  const std::string givenEmail = request.formField("email");
  SignOnAnswer answer{normalizeEmail(givenEmail.substr(0, maximumEmailBytes + 1)).substr(0, maximumEmailBytes),
                      trimmed(request.formField("name")).substr(0, maximumNameLength), request.formField("password")};
  // Over-long input is refused before anything is kept or hashed.
  if (givenEmail.size() > maximumEmailBytes || !isValidEmail(answer.email)) {
    return formAgain(consent, answer, consent.texts.invalidEmail, 422);
  }
  if (answer.password.size() > maximumPasswordLength) {
    answer.password.clear();
    return formAgain(consent, answer, consent.texts.newPasswordRules, 422);
  }

  SignOnAccount account;
  const auto [credentials, passwordless] = context.database.read([&](Connection& connection) {
    auto found = AccountStore::findByEmail(connection, answer.email);
    const bool providersOwn =
        found && SignOnIdentities::isPasswordless(connection, provider, found->userId).value_or(false);
    return std::pair(found, providersOwn);
  });
  if (credentials && passwordless) {
    account.existing = AccountIds{credentials->tenantId, credentials->userId};
  } else if (credentials) {
    // The same throttle as /auth/login: an address refused there is refused here too.
    auto& throttle = context.loginThrottle;
    if (throttle.secondsToWait(answer.email, request.clientAddress(), context.clock()) > 0) {
      return formAgain(consent, answer, consent.texts.tooManyAttempts, 429);
    }
    bool valid = false;
    try {
      valid = verifyPassword(credentials->passwordHash, answer.password);
    } catch (const HttpError& busy) {
      if (busy.status() != 429) throw;
      return formAgain(consent, answer, consent.texts.tooManyAttempts, 429);
    }
    if (!valid) {
      throttle.recordFailure(answer.email, request.clientAddress(), context.clock());
      context.database.transaction(
          [&](Connection& connection) { StateStore::recordFailedAttempt(connection, consent.state); });
      return formAgain(consent, answer, consent.texts.wrongPassword, 401);
    }
    throttle.recordSuccess(answer.email);
    account.existing = AccountIds{credentials->tenantId, credentials->userId};
  } else {
    account.passwordless = answer.password.empty();
    if (!account.passwordless &&
        (answer.password.size() < minimumPasswordLength || answer.password.size() > maximumPasswordLength)) {
      return formAgain(consent, answer, consent.texts.newPasswordRules, 422);
    }
    const std::string name = answer.name.empty() ? answer.email.substr(0, answer.email.find('@')) : answer.name;
    // Without a password the account gets one nobody knows: only this provider signs it in.
    const std::string hash = hashPassword(account.passwordless ? randomToken() : answer.password);
    account.created = NewAccount{answer.email, name, hash, "", "1.0"};
  }

  const auto now = context.clock();
  std::optional<SessionTokens> session;
  try {
    session = context.database.transaction([&](Connection& connection) -> std::optional<SessionTokens> {
      if (!StateStore::consume(connection, consent.state, consent.provider.key, now)) return std::nullopt;
      const auto ids = account.existing ? *account.existing : AccountStore::create(connection, *account.created, now);
      SignOnIdentities::link(connection, provider, ids.userId, account.passwordless, now);
      return services.sessions.open(connection, ids.tenantId, ids.userId, now);
    });
  } catch (const HttpError& error) {
    // The address got an account between the check and now: that account needs its password.
    if (error.status() != 409) throw;
    return formAgain(consent, answer, consent.texts.wrongPassword, 409);
  }
  if (!session) return expiredReply(consent.texts);
  return returnToProgram(consent.texts, callbackAddress(provider, {{"token", session->accessToken},
                                                                   {"refresh_token", session->refreshToken},
                                                                   {"tenant_id", session->tenantId},
                                                                   {"user_id", session->userId}}));
}

}  // namespace norva::oauth
