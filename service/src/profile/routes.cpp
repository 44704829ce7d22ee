#include "profile/routes.h"

#include <array>

#include "auth/AccountStore.h"
#include "auth/LoginThrottle.h"
#include "auth/PasswordHasher.h"
#include "auth/routes.h"
#include "auth/SessionStore.h"
#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "profile/Industries.h"
#include "profile/ProfileStore.h"

namespace norva {

namespace {

constexpr std::size_t maximumTextLength = 200;

bool oneOf(const std::string& value, std::initializer_list<std::string_view> allowed) {
  for (auto candidate : allowed) {
    if (value == candidate) return true;
  }
  return false;
}

std::optional<std::string> optionalName(const nlohmann::json& body, std::string_view field,
                                        std::string_view label) {
  auto value = optionalString(body, field);
  if (!value) return std::nullopt;
  std::string name = trimmed(*value);
  if (name.empty()) throw invalidField(std::string(label) + " cannot be empty");
  if (name.size() > maximumTextLength) {
    throw invalidField(std::string(label) + " must be at most 200 characters");
  }
  return name;
}

Reply handleGetProfile(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read(
      [&](Connection& connection) { return ProfileStore::profile(connection, request.identity()); }));
}

Reply handleUpdateProfile(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const auto name = optionalName(body, "name", "Name");
  const auto language = optionalString(body, "language");
  if (language && !oneOf(*language, {"da", "en", "no", "sv", "de"})) {
    throw invalidField("Language must be one of da, en, no, sv, de");
  }
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    ProfileStore::updateProfile(connection, request.identity(), name, language, now);
    return ProfileStore::profile(connection, request.identity());
  }));
}

Reply handleDeleteProfile(ServiceContext& context, Request& request) {
  context.database.transaction([&](Connection& connection) {
    AccountStore::remove(connection, request.identity().tenantId, request.identity().userId);
  });
  return Reply::noContent();
}

// The current password must be right; 400 (not 401) so the UI shows the sentence instead of
// treating it as an expired session. Other sessions of the user end; this one stays.
Reply handleChangePassword(ServiceContext& context, Request& request) {
  const std::string current = requiredString(request.body(), "current_password");
  const std::string replacement = requiredString(request.body(), "new_password");
  checkGivenPassword(current);
  checkNewPassword(replacement);
  const auto& identity = request.identity();
  const auto stored = context.database.read([&](Connection& connection) {
    return AccountStore::storedPassword(connection, identity.tenantId, identity.userId);
  });
  if (!stored) throw unauthorized("The account no longer exists");
  // The same throttle as sign-in: a stolen session must not become a way to guess passwords.
  auto& throttle = context.loginThrottle;
  if (const auto wait = throttle.secondsToWait(stored->email, request.clientAddress(), context.clock()); wait > 0) {
    throw HttpError(429, "Too many failed password attempts. Try again in " + std::to_string(wait) + " seconds.")
        .withHeader("Retry-After", std::to_string(wait));
  }
  if (!verifyPassword(stored->hash, current)) {
    throttle.recordFailure(stored->email, request.clientAddress(), context.clock());
    throw badRequest("Current password is incorrect");
  }
  throttle.recordSuccess(stored->email);
  const std::string newHash = hashPassword(replacement);
  const auto now = context.clock();
  const auto sessions = makeSessionStore(context);
  context.database.transaction([&](Connection& connection) {
    AccountStore::setPasswordHash(connection, identity.tenantId, identity.userId, newHash, now);
    sessions.closeOtherSessions(connection, identity);
  });
  return Reply::noContent();
}

Reply handleGetPreferences(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read([&](Connection& connection) {
    return ProfileStore::preferences(connection, request.identity());
  }));
}

Reply handleUpdatePreferences(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  nlohmann::json changes = nlohmann::json::object();
  if (const auto theme = optionalString(body, "theme_preference")) {
    if (!oneOf(*theme, {"light", "dark", "system"})) {
      throw invalidField("Field 'theme_preference' must be light, dark or system");
    }
    changes["theme_preference"] = *theme;
  }
  if (const auto darkMode = optionalBool(body, "dark_mode")) changes["dark_mode"] = *darkMode;
  if (hasField(body, "app_mode")) {
    const auto mode = optionalString(body, "app_mode");
    if (mode && !oneOf(*mode, {"email", "full"})) {
      throw invalidField("Field 'app_mode' must be email or full");
    }
    changes["app_mode"] = mode ? nlohmann::json(*mode) : nlohmann::json(nullptr);
  }
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    ProfileStore::updatePreferences(connection, request.identity(), changes, now);
    return ProfileStore::preferences(connection, request.identity());
  }));
}

Reply handleGetTenant(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read(
      [&](Connection& connection) { return ProfileStore::tenant(connection, request.identity()); }));
}

nlohmann::json tenantChanges(const nlohmann::json& body) {
  nlohmann::json changes = nlohmann::json::object();
  if (const auto name = optionalName(body, "name", "Company name")) changes["name"] = *name;
  if (const auto category = optionalString(body, "industry_category")) {
    if (!category->empty() && !isKnownIndustry(*category)) throw invalidField("Unknown industry");
    changes["industry_category"] = *category;
    // Clearing the industry also clears how it was chosen, unless the caller says otherwise.
    if (category->empty()) changes["industry_detection_source"] = nullptr;
  }
  for (const char* field : {"industry", "industry_detection_source"}) {
    if (!hasField(body, field)) continue;
    const auto value = optionalString(body, field);
    if (value && value->size() > maximumTextLength) {
      throw invalidField(std::string("Field '") + field + "' must be at most 200 characters");
    }
    changes[field] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  }
  return changes;
}

Reply handleUpdateTenant(ServiceContext& context, Request& request) {
  const auto changes = tenantChanges(request.body());
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    if (!oneOf(ProfileStore::role(connection, request.identity()), {"owner", "admin"})) {
      throw forbidden("Only the owner or an administrator can change the organization");
    }
    ProfileStore::updateTenant(connection, request.identity(), changes, now);
    return ProfileStore::tenant(connection, request.identity());
  }));
}

}  // namespace

void registerProfileRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  router.get("/auth/profile", bind(handleGetProfile));
  router.patch("/auth/profile", bind(handleUpdateProfile));
  router.httpDelete("/auth/profile", bind(handleDeleteProfile));
  router.post("/auth/password", bind(handleChangePassword));
  router.get("/auth/preferences", bind(handleGetPreferences));
  router.patch("/auth/preferences", bind(handleUpdatePreferences));
  router.get("/auth/tenant", bind(handleGetTenant));
  router.patch("/auth/tenant", bind(handleUpdateTenant));
}

}  // namespace norva
