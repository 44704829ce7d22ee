#include "auth/routes.h"

#include <memory>

#include "auth/AccountStore.h"
#include "auth/EmailAddress.h"
#include "auth/LoginThrottle.h"
#include "auth/PasswordHasher.h"
#include "auth/SessionStore.h"
#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "core/Time.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"

namespace norva {

namespace {

constexpr std::size_t maximumNameLength = 200;

nlohmann::json sessionAnswer(const SessionTokens& session) {
  nlohmann::json answer{{"token", session.accessToken},
                        {"token_type", "bearer"},
                        {"expires_in", session.expiresIn},
                        {"tenant_id", session.tenantId},
                        {"user_id", session.userId}};
  if (!session.refreshToken.empty()) answer["refresh_token"] = session.refreshToken;
  return answer;
}

std::string requiredEmail(const nlohmann::json& body) {
  const std::string email = normalizeEmail(requiredString(body, "email"));
  if (!isValidEmail(email)) throw invalidField("Enter a valid email address");
  return email;
}

std::string limitedText(std::string text, std::string_view label) {
  if (text.size() > maximumNameLength) {
    throw invalidField(std::string(label) + " must be at most 200 characters");
  }
  return text;
}

Reply handleSignup(ServiceContext& context, const SessionStore& sessions, Request& request) {
  const auto& body = request.body();
  const std::string email = requiredEmail(body);
  const std::string password = requiredString(body, "password");
  checkNewPassword(password);
  std::string name = limitedText(trimmed(optionalString(body, "name").value_or("")), "Name");
  if (name.empty()) name = email.substr(0, email.find('@'));
  const std::string tenantName =
      limitedText(trimmed(optionalString(body, "tenant_name").value_or("")), "Company");
  if (!optionalBool(body, "accept_terms").value_or(false)) {
    throw invalidField("You must accept the terms");
  }
  const std::string termsVersion =
      limitedText(optionalString(body, "terms_version").value_or("1.0"), "Terms version");

  const std::string hash = hashPassword(password);  // slow on purpose: outside the write lock
  const auto now = context.clock();
  const auto session = context.database.transaction([&](Connection& connection) {
    const auto ids =
        AccountStore::create(connection, {email, name, hash, tenantName, termsVersion}, now);
    return sessions.open(connection, ids.tenantId, ids.userId, now);
  });
  return Reply::json(sessionAnswer(session), 201);
}

Reply handleLogin(ServiceContext& context, const SessionStore& sessions, Request& request) {
  const std::string givenEmail = requiredString(request.body(), "email");
  const std::string password = requiredString(request.body(), "password");
  // Refused before anything is kept or hashed.
  if (givenEmail.size() > maximumEmailBytes) throw invalidField("Enter a valid email address");
  checkGivenPassword(password);
  const std::string email = normalizeEmail(givenEmail);
  auto& throttle = context.loginThrottle;
  const auto& client = request.clientAddress();
  if (const auto wait = throttle.secondsToWait(email, client, context.clock()); wait > 0) {
    throw HttpError(429, "Too many failed sign-in attempts. Try again in " +
                             std::to_string(wait) + " seconds.")
        .withHeader("Retry-After", std::to_string(wait));
  }
  const auto credentials = context.database.read(
      [&](Connection& connection) { return AccountStore::findByEmail(connection, email); });
  const bool valid = credentials ? verifyPassword(credentials->passwordHash, password)
                                 : (verifyAgainstNothing(password), false);
  if (!valid) {
    throttle.recordFailure(email, client, context.clock());
    throw unauthorized("Invalid email or password");
  }
  throttle.recordSuccess(email);
  const auto now = context.clock();
  const auto session = context.database.transaction([&](Connection& connection) {
    return sessions.open(connection, credentials->tenantId, credentials->userId, now);
  });
  return Reply::json(sessionAnswer(session));
}

Reply handleRefresh(ServiceContext& context, const SessionStore& sessions, Request& request) {
  const std::string refreshToken = requiredString(request.body(), "refresh_token");
  const auto now = context.clock();
  const auto session = context.database.transaction(
      [&](Connection& connection) { return sessions.refresh(connection, refreshToken, now); });
  if (!session) throw unauthorized("Invalid or expired refresh token");
  return Reply::json(sessionAnswer(*session));
}

// Answers alike for known and unknown addresses. A known address gets a recorded request; the
// mail that carries the reset link is sent by the mail delivery of the hosted service.
Reply handleForgotPassword(ServiceContext& context, Request& request) {
  const std::string email = normalizeEmail(requiredString(request.body(), "email"));
  if (isValidEmail(email)) {
    const auto now = context.clock();
    context.database.transaction([&](Connection& connection) {
      const auto account = AccountStore::findByEmail(connection, email);
      if (!account) return;
      connection
          .query("INSERT INTO password_reset_requests (id, user_id, requested_at) VALUES (?, ?, ?)")
          .bind(newId())
          .bind(account->userId)
          .bind(formatIsoTime(now))
          .run();
    });
  }
  return Reply::json(
      {{"detail", "If an account exists for this address, reset instructions have been sent."}},
      202);
}

}  // namespace

SessionStore makeSessionStore(const ServiceContext& context) {
  return SessionStore({context.settings.accessTokenSeconds, context.settings.refreshTokenSeconds});
}

void installAuthenticator(Router& router, ServiceContext& context) {
  router.setAuthenticator([&context, sessions = makeSessionStore(context)](const std::string& token) {
    return context.database.read(
        [&](Connection& connection) { return sessions.authenticate(connection, token, context.clock()); });
  });
}

void registerAuthRoutes(Router& router, ServiceContext& context) {
  const RouteOptions open{.access = Access::open};
  auto sessions = std::make_shared<SessionStore>(makeSessionStore(context));

  router.post("/auth/signup",
              [&context, sessions](Request& request) {
                return handleSignup(context, *sessions, request);
              },
              open);
  router.post("/auth/login",
              [&context, sessions](Request& request) {
                return handleLogin(context, *sessions, request);
              },
              open);
  router.post("/auth/refresh",
              [&context, sessions](Request& request) {
                return handleRefresh(context, *sessions, request);
              },
              open);
  router.post("/auth/forgot-password",
              [&context](Request& request) { return handleForgotPassword(context, request); },
              open);
}

}  // namespace norva
