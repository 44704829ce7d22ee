// Sign-on and mailbox consent pages: the state that guards them, what Allow and Deny send the
// browser to, and what the pages show.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <chrono>

#include "TestService.h"
#include "auth/PasswordHasher.h"
#include "app/DemoAccount.h"
#include "oauth_consent_client.h"

namespace norva::testing {
namespace {

using namespace std::chrono_literals;

std::string signOnAddress(TestService& service, const std::string& provider = "microsoft") {
  const auto answer = service.get("/api/oauth/" + provider + "/authorize?flow=login&platform=desktop");
  EXPECT_EQ(answer->status, 200) << answer->body;
  return json(answer)["auth_url"];
}

std::string mailboxAddress(TestService& service, const Session& session, const std::string& type = "outlook") {
  const auto answer = service.get("/api/oauth/" + type + "/authorize?tenant_id=" + session.tenantId + "&user_id=" +
                                      session.userId + "&platform=desktop",
                                  session.headers());
  EXPECT_EQ(answer->status, 200) << answer->body;
  return json(answer)["auth_url"];
}

std::map<std::string, std::string> allowSignOn(const std::string& state, const std::string& email,
                                               const std::string& password, const std::string& name = "") {
  return {{"state", state}, {"decision", "allow"}, {"email", email}, {"password", password}, {"name", name}};
}

std::int64_t usersWithEmail(TestService& service, const std::string& email) {
  return service.app().database().read([&](Connection& connection) {
    auto row = connection.query("SELECT COUNT(*) FROM users WHERE email = ?");
    row.bind(email).step();
    return row.integer(0);
  });
}

TEST(OAuthConsent, AuthorizeAnswersTheServicesOwnConsentPage) {
  TestService service;
  const auto session = service.signUp();
  const std::string origin = "http://127.0.0.1:" + std::to_string(service.port());
  for (const auto& address : {signOnAddress(service, "microsoft"), signOnAddress(service, "apple"),
                              mailboxAddress(service, session, "outlook"), mailboxAddress(service, session, "gmail")}) {
    EXPECT_EQ(address.rfind(origin + "/api/oauth/", 0), 0u) << address;
    const auto page = service.get(pathOf(service, address));
    ASSERT_EQ(page->status, 200) << address;
    EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    EXPECT_NE(page->body.find("name=\"state\" value=\"" + stateOf(address) + "\""), std::string::npos);
    EXPECT_NE(page->body.find("value=\"allow\""), std::string::npos);
    EXPECT_NE(page->body.find("value=\"deny\""), std::string::npos);
    EXPECT_EQ(page->body.find("<script"), std::string::npos);
    const auto policy = page->get_header_value("Content-Security-Policy");
    EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos);
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
  }
  // Each call hands out its own state.
  EXPECT_NE(stateOf(signOnAddress(service)), stateOf(signOnAddress(service)));
}

TEST(OAuthConsent, MailboxAuthorizeNeedsTheSessionAndOnlyNamesItsOwnAccount) {
  TestService service;
  const auto alice = service.signUp("Alice");
  const auto bob = service.signUp("Bob");
  EXPECT_EQ(service.get("/api/oauth/outlook/authorize?platform=desktop")->status, 401);
  const auto other = service.get("/api/oauth/outlook/authorize?tenant_id=" + bob.tenantId + "&user_id=" + bob.userId,
                                 alice.headers());
  EXPECT_EQ(other->status, 403);
}

TEST(OAuthConsent, SignOnCreatesTheAccountOnFirstUseAndSignsItInAgainWithItsPassword) {
  TestService service;
  const std::string email = "new.person@example.org";
  const auto first = submitConsent(service, "microsoft",
                                   allowSignOn(stateOf(signOnAddress(service)), " New.Person@Example.org ",
                                               "a long password", "New Person"));
  ASSERT_EQ(first->status, 303) << first->body;
  const auto callback = callbackParameters(first->get_header_value("Location"));
  EXPECT_EQ(callback.at("provider"), "microsoft");
  for (const char* field : {"token", "refresh_token", "tenant_id", "user_id"}) {
    EXPECT_FALSE(callback.count(field) == 0 || callback.at(field).empty()) << field;
  }
  // The fallback page links to the same address.
  EXPECT_NE(first->body.find("href=\"norva://oauth-callback/microsoft?"), std::string::npos);

  // The callback's session is a working session of the new account.
  const httplib::Headers headers{{"Authorization", "Bearer " + callback.at("token")},
                                 {"X-Tenant-ID", callback.at("tenant_id")},
                                 {"X-User-ID", callback.at("user_id")}};
  const auto profile = json(service.get("/api/auth/profile", headers));
  EXPECT_EQ(profile["email"], email);
  EXPECT_EQ(profile["name"], "New Person");
  const auto refreshed = service.post("/api/auth/refresh", {{"refresh_token", callback.at("refresh_token")}});
  EXPECT_EQ(refreshed->status, 200);

  // Apple with the same address and password reaches the same account; the password also signs in directly.
  const auto again = submitConsent(service, "apple", allowSignOn(stateOf(signOnAddress(service, "apple")), email,
                                                                 "a long password", "Ignored Name"));
  ASSERT_EQ(again->status, 303);
  const auto second = callbackParameters(again->get_header_value("Location"));
  EXPECT_EQ(second.at("user_id"), callback.at("user_id"));
  EXPECT_EQ(second.at("tenant_id"), callback.at("tenant_id"));
  EXPECT_NE(second.at("token"), callback.at("token"));
  EXPECT_EQ(usersWithEmail(service, email), 1);
  EXPECT_EQ(service.post("/api/auth/login", {{"email", email}, {"password", "a long password"}})->status, 200);
}

TEST(OAuthConsent, AnExistingAccountIsNotSignedInWithoutItsPassword) {
  TestService service;
  const auto owner = service.signUp("Owner");
  const auto state = stateOf(signOnAddress(service));

  const auto wrong = submitConsent(service, "microsoft", allowSignOn(state, owner.email, "not the password"));
  EXPECT_EQ(wrong->status, 401);
  EXPECT_FALSE(wrong->has_header("Location"));
  EXPECT_NE(wrong->body.find("role=\"alert\""), std::string::npos);
  EXPECT_NE(wrong->body.find("value=\"" + owner.email + "\""), std::string::npos) << "the typed address stays";

  // The same page may be tried again, and the right password signs in to the existing account.
  const auto right = submitConsent(service, "microsoft", allowSignOn(state, owner.email, owner.password));
  ASSERT_EQ(right->status, 303);
  EXPECT_EQ(callbackParameters(right->get_header_value("Location")).at("user_id"), owner.userId);
}

TEST(OAuthConsent, ANewAddressWithoutPasswordIsSignedInAgainOnlyByTheProviderThatMadeIt) {
  TestService service;
  // Approving the page as it comes: a stand-in address is filled in.
  const auto address = signOnAddress(service);
  const auto page = service.get(pathOf(service, address))->body;
  const auto start = page.find("name=\"email\"");
  ASSERT_NE(start, std::string::npos);
  const auto valueStart = page.find("value=\"", start) + 7;
  const std::string email = page.substr(valueStart, page.find('"', valueStart) - valueStart);
  EXPECT_NE(email.find("@example.com"), std::string::npos) << email;

  const auto first = submitConsent(service, "microsoft", allowSignOn(stateOf(address), email, ""));
  ASSERT_EQ(first->status, 303) << first->body;
  const auto userId = callbackParameters(first->get_header_value("Location")).at("user_id");

  const auto again = submitConsent(service, "microsoft", allowSignOn(stateOf(signOnAddress(service)), email, ""));
  ASSERT_EQ(again->status, 303);
  EXPECT_EQ(callbackParameters(again->get_header_value("Location")).at("user_id"), userId);

  // Another provider, or a password sign-in, cannot claim it.
  EXPECT_EQ(submitConsent(service, "apple", allowSignOn(stateOf(signOnAddress(service, "apple")), email, ""))->status, 401);
  EXPECT_EQ(service.post("/api/auth/login", {{"email", email}, {"password", ""}})->status, 401);
}

TEST(OAuthConsent, AConsentPageDiesAfterFiveWrongPasswords) {
  TestService service([](ServiceSettings& settings) { settings.loginFreeAttempts = 100; });
  const auto owner = service.signUp();
  const auto state = stateOf(signOnAddress(service));
  for (int attempt = 0; attempt < 5; ++attempt) {
    EXPECT_EQ(submitConsent(service, "microsoft", allowSignOn(state, owner.email, "guess " + std::to_string(attempt)))->status,
              401);
  }
  EXPECT_EQ(submitConsent(service, "microsoft", allowSignOn(state, owner.email, owner.password))->status, 400);
}

TEST(OAuthConsent, AWrongReusedExpiredOrForeignStateIsRefused) {
  TestService service;
  const auto session = service.signUp();
  const std::string email = "refused@example.org";

  const auto used = stateOf(signOnAddress(service));
  ASSERT_EQ(submitConsent(service, "microsoft", allowSignOn(used, "first@example.org", "a long password"))->status, 303);
  const auto denied = stateOf(signOnAddress(service));
  ASSERT_EQ(submitConsent(service, "microsoft", {{"state", denied}, {"decision", "deny"}})->status, 303);
  const auto appleState = stateOf(signOnAddress(service, "apple"));
  const auto mailboxState = stateOf(mailboxAddress(service, session));
  const auto expired = stateOf(signOnAddress(service));
  service.advanceClock(11min);
  const auto fresh = stateOf(signOnAddress(service));

  struct Case {
    const char* what;
    std::string provider;
    std::string state;
  };
  const Case cases[] = {
      {"unknown state", "microsoft", "not-a-state-we-handed-out"},
      {"no state", "microsoft", ""},
      {"state used by an Allow", "microsoft", used},
      {"state used by a Deny", "microsoft", denied},
      {"state of another provider", "microsoft", appleState},
      {"mailbox state on the sign-on page", "microsoft", mailboxState},
      {"state older than ten minutes", "microsoft", expired},
      {"unknown provider", "myspace", fresh},
  };
  for (const auto& each : cases) {
    const auto page = service.get("/api/oauth/" + each.provider + "/consent?state=" + each.state);
    EXPECT_GE(page->status, 400) << each.what;
    for (const char* decision : {"allow", "deny"}) {
      auto fields = allowSignOn(each.state, email, "a long password");
      fields["decision"] = decision;
      const auto result = submitConsent(service, each.provider, fields);
      EXPECT_GE(result->status, 400) << each.what << " " << decision;
      EXPECT_FALSE(result->has_header("Location")) << each.what << " " << decision;
    }
  }
  EXPECT_EQ(usersWithEmail(service, email), 0);
  // The state handed out after the clock moved still works.
  EXPECT_EQ(submitConsent(service, "microsoft", allowSignOn(fresh, email, "a long password"))->status, 303);
}

TEST(OAuthConsent, OnlyTheServicesOwnPagesMayPostTheForm) {
  TestService service;
  const std::string ownOrigin = "http://127.0.0.1:" + std::to_string(service.port());
  // A browser posting the page's form sends the page's origin.
  const auto own = submitConsent(service, "microsoft",
                                 allowSignOn(stateOf(signOnAddress(service)), "own@example.org", ""),
                                 {{"Origin", ownOrigin}});
  EXPECT_EQ(own->status, 303) << own->body;
  const auto foreign = submitConsent(service, "microsoft",
                                     allowSignOn(stateOf(signOnAddress(service)), "foreign@example.org", ""),
                                     {{"Origin", "http://evil.example"}});
  EXPECT_EQ(foreign->status, 403);
  EXPECT_EQ(usersWithEmail(service, "foreign@example.org"), 0);
}

TEST(OAuthConsent, DenyEndsInTheProgramWithAnError) {
  TestService service;
  const auto session = service.signUp();
  const auto signOn = submitConsent(service, "apple", {{"state", stateOf(signOnAddress(service, "apple"))}, {"decision", "deny"}});
  ASSERT_EQ(signOn->status, 303);
  const auto signOnCallback = callbackParameters(signOn->get_header_value("Location"));
  EXPECT_EQ(signOnCallback.at("provider"), "apple");
  EXPECT_EQ(signOnCallback.at("status"), "error");
  EXPECT_FALSE(signOnCallback.at("error").empty());
  EXPECT_EQ(signOnCallback.count("token"), 0u);

  const auto mailbox = submitConsent(service, "outlook", {{"state", stateOf(mailboxAddress(service, session))}, {"decision", "deny"}});
  ASSERT_EQ(mailbox->status, 303);
  const auto mailboxCallback = callbackParameters(mailbox->get_header_value("Location"));
  EXPECT_EQ(mailboxCallback.at("provider"), "outlook");
  EXPECT_EQ(mailboxCallback.at("status"), "error");
  EXPECT_FALSE(mailboxCallback.at("error").empty());
  EXPECT_FALSE(json(service.get("/api/oauth/outlook/status", session.headers()))["connected"]);
}

TEST(OAuthConsent, AllowConnectsTheMailboxOfTheAccountThatAskedForThePage) {
  TestService service;
  const auto alice = service.signUp("Alice");
  const auto bob = service.signUp("Bob");
  const auto address = mailboxAddress(service, alice);
  // Whoever submits the page, it connects Alice's mailbox: the state names her.
  const auto page = service.get(pathOf(service, address));
  EXPECT_NE(page->body.find(alice.email), std::string::npos);
  const auto allowed = submitConsent(service, "outlook", {{"state", stateOf(address)}, {"decision", "allow"}});
  ASSERT_EQ(allowed->status, 303);
  const auto callback = callbackParameters(allowed->get_header_value("Location"));
  EXPECT_EQ(callback.at("status"), "success");
  EXPECT_FALSE(callback.at("message").empty());

  const auto status = json(service.get("/api/oauth/outlook/status?tenant_id=" + alice.tenantId, alice.headers()));
  EXPECT_TRUE(status["connected"]);
  EXPECT_EQ(status["email"], alice.email);
  EXPECT_FALSE(json(service.get("/api/oauth/outlook/status", bob.headers()))["connected"]);
  EXPECT_EQ(service.get("/api/oauth/outlook/status?tenant_id=" + alice.tenantId, bob.headers())->status, 403);
}

TEST(OAuthConsent, PagesEscapeWhatTheyShowAndSpeakTheAskersLanguage) {
  TestService service;
  const auto session = service.signUp("<b>Ann</b> & \"Co\"");
  auto headers = session.headers();
  headers.emplace("X-Language", "en");
  const auto address = json(service.get("/api/oauth/outlook/authorize", headers))["auth_url"].get<std::string>();
  const auto page = service.get(pathOf(service, address));
  EXPECT_NE(page->body.find("&lt;b&gt;Ann&lt;/b&gt; &amp; &quot;Co&quot;"), std::string::npos);
  EXPECT_EQ(page->body.find("<b>Ann"), std::string::npos);
  EXPECT_NE(page->body.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(page->body.find(">Allow<"), std::string::npos);

  // Sign-on pages follow the browser: Danish unless it prefers another language.
  const auto path = pathOf(service, signOnAddress(service));
  EXPECT_NE(service.get(path)->body.find(">Tillad<"), std::string::npos);
  EXPECT_NE(service.get(path, {{"Accept-Language", "en-GB,en;q=0.9,da;q=0.8"}})->body.find(">Allow<"), std::string::npos);
}

TEST(OAuthConsent, NeitherTokensNorStatesReachTheLog) {
  TestService service;
  const auto address = signOnAddress(service);
  service.get(pathOf(service, address));
  const auto result = submitConsent(service, "microsoft", allowSignOn(stateOf(address), "logged@example.org", "a long password"));
  const auto callback = callbackParameters(result->get_header_value("Location"));
  for (const auto& line : service.logLines()) {
    for (const auto& secret : {stateOf(address), callback.at("token"), callback.at("refresh_token")}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST(OAuthConsent, TheDemoAccountIsOfferedOnTheSignOnPageAndNeedsItsPassword) {
  TestService service([](ServiceSettings& settings) { settings.demo = true; });
  ensureDemoAccount(service.app().context());
  const auto address = signOnAddress(service);
  const auto page = service.get(pathOf(service, address));
  EXPECT_NE(page->body.find("value=\"demo@norva.ai\""), std::string::npos);
  EXPECT_EQ(page->body.find("norva-demo"), std::string::npos) << "a password is never filled in";
  EXPECT_EQ(submitConsent(service, "microsoft", allowSignOn(stateOf(address), "demo@norva.ai", ""))->status, 401);
  EXPECT_EQ(submitConsent(service, "microsoft", allowSignOn(stateOf(address), "demo@norva.ai", "norva-demo"))->status, 303);
}

TEST(OAuthConsent, EveryPasswordCheckSharesOneThrottle) {
  TestService service([](ServiceSettings& settings) {
    settings.loginFreeAttempts = 2;
    settings.loginDelaySeconds = 30;
  });
  const auto owner = service.signUp();
  const auto login = [&](const std::string& password) {
    return service.post("/api/auth/login", {{"email", owner.email}, {"password", password}})->status;
  };
  const auto consent = [&](const std::string& password) {
    return submitConsent(service, "microsoft", allowSignOn(stateOf(signOnAddress(service)), owner.email, password))->status;
  };
  const auto changePassword = [&](const std::string& current) {
    return service.post("/api/auth/password", {{"current_password", current}, {"new_password", "a new password"}},
                        owner.headers())->status;
  };

  // Failures on the sign-in call slow the consent page down for that address, and back.
  EXPECT_EQ(login("wrong one"), 401);
  EXPECT_EQ(login("wrong two"), 401);
  EXPECT_EQ(consent(owner.password), 429) << "the page must not sign in an address the API refuses";
  service.advanceClock(std::chrono::seconds(31));
  EXPECT_EQ(consent("wrong three"), 401);
  EXPECT_EQ(login(owner.password), 429);
  service.advanceClock(std::chrono::seconds(61));
  EXPECT_EQ(consent(owner.password), 303);

  // Password change counts against the same address.
  EXPECT_EQ(changePassword("wrong one"), 400);
  EXPECT_EQ(login("wrong two"), 401);
  EXPECT_EQ(changePassword(owner.password), 429);
  EXPECT_EQ(login(owner.password), 429);
}

TEST(OAuthConsent, OverLongAddressesAndPasswordsAreRefusedBeforeTheyAreKept) {
  TestService service([](ServiceSettings& settings) { settings.loginFreeAttempts = 2; });
  const auto owner = service.signUp();
  const std::string longAddress = std::string(512 * 1024, 'a') + "@example.com";
  const std::string longPassword(1025, 'p');
  struct Case {
    std::string email;
    std::string password;
    int pageStatus;  // the page's form is capped at 16 KiB as a whole
  };
  const Case cases[] = {
      {longAddress, "a password", 413},
      {std::string(309, 'a') + "@example.com", "a password", 422},  // 321 bytes
      {owner.email, longPassword, 422},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.email.size());
    for (int attempt = 0; attempt < 3; ++attempt) {
      EXPECT_EQ(service.post("/api/auth/login", {{"email", each.email}, {"password", each.password}})->status, 422);
      const auto page =
          submitConsent(service, "microsoft", allowSignOn(stateOf(signOnAddress(service)), each.email, each.password));
      ASSERT_TRUE(page) << httplib::to_string(page.error());
      EXPECT_EQ(page->status, each.pageStatus);
    }
  }
  EXPECT_EQ(service.post("/api/auth/password", {{"current_password", longPassword}, {"new_password", "a new password"}},
                         owner.headers())->status,
            422);
  // None of them counted as a failed guess of the owner's password.
  EXPECT_EQ(service.post("/api/auth/login", {{"email", owner.email}, {"password", owner.password}})->status, 200);
  EXPECT_EQ(service.app().context().loginThrottle.recordCount(), 0u);
}

TEST(OAuthConsent, PasswordChecksBeyondTheHashingSlotsWaitThenGetRetryAfter) {
  TestService service([](ServiceSettings& settings) {
    settings.passwordHashSlots = 1;
    settings.passwordHashWaitMilliseconds = 0;
    settings.threads = 8;
    settings.loginFreeAttempts = 100;
  });
  const auto owner = service.signUp();
  std::vector<std::thread> clients;
  std::mutex mutex;
  std::vector<httplib::Result> results;
  for (int index = 0; index < 8; ++index) {
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", service.port());
      auto result = client.Post("/api/auth/login", nlohmann::json{{"email", owner.email}, {"password", "wrong password"}}.dump(),
                                "application/json");
      std::lock_guard lock(mutex);
      results.push_back(std::move(result));
    });
  }
  for (auto& client : clients) client.join();
  int busy = 0;
  for (const auto& result : results) {
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->status == 401 || result->status == 429) << result->status << result->body;
    if (result->status == 429) {
      ++busy;
      EXPECT_EQ(result->get_header_value("Retry-After"), "1");
    }
  }
  EXPECT_GT(busy, 0);
  limitPasswordHashing(2, std::chrono::milliseconds(2000));
}

}  // namespace
}  // namespace norva::testing
