// Sign-up, sign-in, refresh and the life of tokens, over HTTP against a fresh database.
#include <gtest/gtest.h>

#include "TestService.h"

namespace norva::testing {
namespace {

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

TEST(AuthSession, SignUpLoginRefreshAndProfileRoundTrip) {
  TestService service;
  const auto signup = service.post("/api/auth/signup", {{"email", "  Ann.Berg@Example.COM "},
                                                        {"password", "sommerfugl-42"},
                                                        {"name", "Ann Berg"},
                                                        {"tenant_name", "Berg Byg ApS"},
                                                        {"accept_terms", true},
                                                        {"terms_version", "1.0"}});
  ASSERT_EQ(signup->status, 201) << signup->body;
  const auto created = json(signup);
  for (const char* field : {"token", "refresh_token", "tenant_id", "user_id"}) {
    ASSERT_TRUE(created[field].is_string() && !created[field].get<std::string>().empty()) << field;
  }
  EXPECT_NE(created["token"], created["refresh_token"]);

  // The address is stored in one spelling: any casing signs in.
  const auto login = service.post("/api/auth/login",
                                  {{"email", "ann.berg@example.com"}, {"password", "sommerfugl-42"}});
  ASSERT_EQ(login->status, 200) << login->body;
  const auto session = json(login);
  EXPECT_EQ(session["tenant_id"], created["tenant_id"]);
  EXPECT_EQ(session["user_id"], created["user_id"]);
  EXPECT_NE(session["token"], created["token"]);

  const auto refreshed = service.post("/api/auth/refresh", {{"refresh_token", session["refresh_token"]}});
  ASSERT_EQ(refreshed->status, 200) << refreshed->body;
  const auto renewed = json(refreshed);
  EXPECT_EQ(renewed["tenant_id"], created["tenant_id"]);
  EXPECT_EQ(renewed["user_id"], created["user_id"]);
  // The UI keeps using its first refresh token, so refreshing must not replace it.
  EXPECT_FALSE(renewed.contains("refresh_token"));
  EXPECT_EQ(service.post("/api/auth/refresh", {{"refresh_token", session["refresh_token"]}})->status, 200);

  const auto profile = service.get("/api/auth/profile", {{"Authorization", "Bearer " + renewed["token"].get<std::string>()},
                                                         {"X-Tenant-ID", renewed["tenant_id"]},
                                                         {"X-User-ID", renewed["user_id"]}});
  ASSERT_EQ(profile->status, 200) << profile->body;
  const auto me = json(profile);
  EXPECT_EQ(me["email"], "ann.berg@example.com");
  EXPECT_EQ(me["name"], "Ann Berg");
  EXPECT_EQ(me["first_name"], "Ann");
  EXPECT_EQ(me["language"], "da");
  EXPECT_EQ(me["organization"]["name"], "Berg Byg ApS");
  EXPECT_EQ(me["organization"]["role"], "owner");
  EXPECT_TRUE(me["created_at"].is_string());
}

TEST(AuthSession, WrongCredentialsAnswerTheSameForUnknownAddresses) {
  TestService service;
  const auto user = service.signUp();
  for (const auto& [email, password] : {std::pair{user.email, std::string("wrong password")},
                                        std::pair{std::string("nobody@example.com"), user.password}}) {
    const auto result = service.post("/api/auth/login", {{"email", email}, {"password", password}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
    EXPECT_EQ(json(result)["detail"], "Invalid email or password");
  }
}

TEST(AuthSession, SignUpRefusesBadInputWithTheSentenceTheUserSees) {
  TestService service;
  const auto existing = service.signUp();
  const nlohmann::json valid{{"email", "new@example.com"}, {"password", "long enough"},
                             {"name", "New"},              {"tenant_name", ""},
                             {"accept_terms", true},       {"terms_version", "1.0"}};
  struct Case {
    const char* field;
    nlohmann::json value;
    int status;
    const char* detail;
  };
  const Case cases[] = {
      {"email", "not-an-address", 422, "Enter a valid email address"},
      {"email", "two@@example.com", 422, "Enter a valid email address"},
      {"email", 12, 422, "Field 'email' must be text"},
      {"password", "1234567", 422, "Password must be at least 8 characters"},
      {"password", "æøåæøåæ", 422, "Password must be at least 8 characters"},  // 7 letters, 14 bytes
      {"accept_terms", false, 422, "You must accept the terms"},
      {"accept_terms", "yes", 422, "Field 'accept_terms' must be true or false"},
      {"email", existing.email, 409, "An account with this email already exists"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.field) + "=" + each.value.dump());
    auto body = valid;
    body[each.field] = each.value;
    const auto result = service.post("/api/auth/signup", body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, each.status);
    EXPECT_EQ(json(result)["detail"], each.detail);
  }
  // Without a company the profile has no organisation, and the account still works.
  const auto result = service.post("/api/auth/signup", valid);
  ASSERT_EQ(result->status, 201) << result->body;
  const auto profile = json(service.get("/api/auth/profile", bearer(json(result)["token"])));
  EXPECT_TRUE(profile["organization"].is_null());
}

TEST(AuthSession, ExpiredAccessTokenGives401AndRefreshCuresIt) {
  TestService service([](ServiceSettings& settings) { settings.accessTokenSeconds = 60; });
  const auto user = service.signUp();
  EXPECT_EQ(service.get("/api/auth/profile", user.headers())->status, 200);

  service.advanceClock(std::chrono::seconds(61));
  const auto expired = service.get("/api/auth/profile", user.headers());
  EXPECT_EQ(expired->status, 401);
  EXPECT_EQ(json(expired)["detail"], "Invalid or expired token");

  const auto refreshed = json(service.post("/api/auth/refresh", {{"refresh_token", user.refreshToken}}));
  auto renewed = user;
  renewed.token = refreshed["token"];
  EXPECT_EQ(service.get("/api/auth/profile", renewed.headers())->status, 200);
}

TEST(AuthSession, RefreshTokenEndsAfterItsLifetimeAndUnknownOnesAreRefused) {
  TestService service([](ServiceSettings& settings) { settings.refreshTokenSeconds = 3600; });
  const auto user = service.signUp();
  struct Case {
    nlohmann::json body;
    int status;
  };
  const Case cases[] = {
      {{{"refresh_token", "made-up"}}, 401},
      {{{"refresh_token", user.token}}, 401},  // an access token is no refresh token
      {{{"refresh_token", 5}}, 422},
      {nlohmann::json::object(), 422},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(service.post("/api/auth/refresh", each.body)->status, each.status) << each.body;
  }
  service.advanceClock(std::chrono::seconds(3601));
  EXPECT_EQ(service.post("/api/auth/refresh", {{"refresh_token", user.refreshToken}})->status, 401);
}

TEST(AuthSession, RefreshTokenCannotBeUsedAsAccessToken) {
  TestService service;
  const auto user = service.signUp();
  auto misuse = user;
  misuse.token = user.refreshToken;
  const auto result = service.get("/api/auth/profile", misuse.headers());
  EXPECT_EQ(result->status, 401);
}

TEST(AuthSession, RepeatedFailedLoginsForOneAddressAreSlowedDown) {
  TestService service([](ServiceSettings& settings) {
    settings.loginFreeAttempts = 2;
    settings.loginDelaySeconds = 30;
  });
  const auto user = service.signUp();
  const auto attempt = [&](const std::string& email, const std::string& password) {
    return service.post("/api/auth/login", {{"email", email}, {"password", password}});
  };
  EXPECT_EQ(attempt(user.email, "wrong one")->status, 401);
  EXPECT_EQ(attempt(user.email, "wrong two")->status, 401);
  // Now even the right password waits, so guessing cannot go on at full speed.
  const auto slowed = attempt(user.email, user.password);
  EXPECT_EQ(slowed->status, 429);
  EXPECT_EQ(slowed->get_header_value("Retry-After"), "30");
  EXPECT_EQ(json(slowed)["detail"], "Too many failed sign-in attempts. Try again in 30 seconds.");
  // Other addresses are not affected, and the same address in other casing is.
  const auto other = service.signUp();
  EXPECT_EQ(attempt(other.email, other.password)->status, 200);
  EXPECT_EQ(attempt(" " + user.email, user.password)->status, 429);

  service.advanceClock(std::chrono::seconds(31));
  EXPECT_EQ(attempt(user.email, "wrong three")->status, 401);
  // The wait doubles with each further failure.
  service.advanceClock(std::chrono::seconds(31));
  EXPECT_EQ(attempt(user.email, user.password)->status, 429);
  service.advanceClock(std::chrono::seconds(30));
  EXPECT_EQ(attempt(user.email, user.password)->status, 200);
  // A success forgets the failures.
  EXPECT_EQ(attempt(user.email, "wrong again")->status, 401);
  EXPECT_EQ(attempt(user.email, user.password)->status, 200);
}

TEST(AuthSession, ForgotPasswordAnswersAlikeForKnownAndUnknownAddresses) {
  TestService service;
  const auto user = service.signUp();
  const auto known = service.post("/api/auth/forgot-password", {{"email", user.email}});
  const auto unknown = service.post("/api/auth/forgot-password", {{"email", "ghost@example.com"}});
  ASSERT_TRUE(known && unknown);
  EXPECT_EQ(known->status, 202);
  EXPECT_EQ(known->status, unknown->status);
  EXPECT_EQ(known->body, unknown->body);
  const auto requests = service.app().database().read([](Connection& connection) {
    auto count = connection.query("SELECT COUNT(*) FROM password_reset_requests");
    count.step();
    return count.integer(0);
  });
  EXPECT_EQ(requests, 1);
}

TEST(AuthSession, TokensAndPasswordsAreStoredOnlyAsHashes) {
  TestService service;
  const auto user = service.signUp();
  const auto stored = service.app().database().read([](Connection& connection) {
    std::string all;
    for (const char* sql : {"SELECT token_hash FROM access_tokens", "SELECT token_hash FROM refresh_tokens",
                            "SELECT password_hash FROM users"}) {
      auto rows = connection.query(sql);
      while (rows.step()) all += rows.text(0) + "\n";
    }
    return all;
  });
  EXPECT_EQ(stored.find(user.token), std::string::npos);
  EXPECT_EQ(stored.find(user.refreshToken), std::string::npos);
  EXPECT_EQ(stored.find(user.password), std::string::npos);
  EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
}

}  // namespace
}  // namespace norva::testing
