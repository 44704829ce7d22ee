// The session against a fresh local service in Chromium: resuming after a reload, a transparent
// token refresh, the forced sign-out, and sign-out starting the next run from the system locale.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { serviceMissingReason, splashFlagKey, startHarness, storageKeys } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

const authCalls = ["/auth/login", "/auth/signup", "/auth/refresh"];

describe("session", { skip }, () => {
  let harness;

  before(async () => {
    harness = await startHarness();
  });
  after(async () => harness?.stop());

  /** Every request the page sends to the service, as "METHOD /path". */
  function recordServiceRequests(page) {
    const seen = [];
    page.on("request", (request) => {
      if (request.method() === "OPTIONS" || !request.url().startsWith(harness.apiBase)) return;
      seen.push(`${request.method()} ${new URL(request.url()).pathname.slice("/api".length)}`);
    });
    return seen;
  }

  const stored = (page, key) => page.evaluate((name) => localStorage.getItem(name), key);
  const refreshes = (seen) => seen.filter((entry) => entry === "POST /auth/refresh").length;

  async function openSignedIn(session, { language = "en", path = "/dashboard" } = {}) {
    const page = await harness.newPage({ signedIn: session, language });
    const seen = recordServiceRequests(page);
    await page.goto(harness.url(path));
    return { page, seen };
  }

  it("a signed-up session opens the frame, and a reload resumes it without signing in again", async () => {
    const account = await harness.signUp();
    const { page, seen } = await openSignedIn(account);
    await page.getByTestId("signed-in-frame").waitFor();

    seen.length = 0;
    await page.reload();
    await page.getByTestId("signed-in-frame").waitFor();

    assert.match(page.url(), /\/dashboard$/);
    assert.deepEqual(seen.filter((entry) => authCalls.some((call) => entry.endsWith(call))), []);
    assert.equal(await stored(page, storageKeys.token), account.token);
  });

  it("an expired access token is renewed transparently and the frame stays", async () => {
    const account = await harness.signUp();
    const { page, seen } = await openSignedIn({ ...account, token: "expired-access-token" });
    await page.getByTestId("signed-in-frame").waitFor();

    await page.waitForFunction((key) => {
      const token = localStorage.getItem(key);
      return token && token !== "expired-access-token";
    }, storageKeys.token);
    assert.ok(refreshes(seen) >= 1, `expected a refresh, saw ${seen.join(", ")}`);
    assert.match(page.url(), /\/dashboard$/);
    assert.equal(await stored(page, storageKeys.refreshToken), account.refreshToken);
    assert.equal(await stored(page, storageKeys.tenantId), account.tenantId);
  });

  it("a revoked refresh token ends the session at /login", async () => {
    const account = await harness.signUp();
    const { page, seen } = await openSignedIn({ ...account, token: "expired-access-token", refreshToken: "revoked-refresh-token" });

    await page.waitForURL("**/login");

    assert.equal(refreshes(seen), 1);
    for (const key of [storageKeys.token, storageKeys.tenantId, storageKeys.userId]) {
      assert.equal(await stored(page, key), null, key);
    }
    // The service rejected the refresh token itself (401), so it is gone as well.
    assert.equal(await stored(page, storageKeys.refreshToken), null);
  });

  it("a forced sign-out keeps the refresh token when the refresh cannot reach the service", async () => {
    const account = await harness.signUp();
    const page = await harness.newPage({ signedIn: { ...account, token: "expired-access-token" }, language: "en" });
    await page.route("**/api/auth/refresh", (route) => route.abort("connectionrefused"));
    await page.goto(harness.url("/dashboard"));

    await page.waitForURL("**/login");

    assert.equal(await stored(page, storageKeys.token), null);
    assert.equal(await stored(page, storageKeys.refreshToken), account.refreshToken);
  });

  it("sign-out clears the store, and the next start follows the system locale", async () => {
    const account = await harness.signUp();
    const context = await harness.browser.newContext({ locale: "sv-SE", viewport: { width: 1280, height: 800 } });
    try {
      await context.addInitScript(
        ({ apiBase, session, keys, splashKey }) => {
          window.__NORVA_CONFIG__ = { apiBase };
          if (sessionStorage.getItem("__session_test_seeded__")) return;
          sessionStorage.setItem("__session_test_seeded__", "1");
          sessionStorage.setItem(splashKey, "true");
          localStorage.setItem(keys.token, session.token);
          localStorage.setItem(keys.refreshToken, session.refreshToken);
          localStorage.setItem(keys.tenantId, session.tenantId);
          localStorage.setItem(keys.userId, session.userId);
          localStorage.setItem(keys.language, "de");
          localStorage.setItem(keys.theme, "dark");
          localStorage.setItem("dealsViewMode", "list");
        },
        { apiBase: harness.apiBase, session: account, keys: storageKeys, splashKey: splashFlagKey },
      );
      const page = await context.newPage();
      await page.goto(harness.url("/dashboard"));
      await page.getByTestId("signed-in-frame").waitFor();
      // Signed in, the profile's language (Danish) wins over the stored one and the system's.
      await page.waitForFunction(() => document.documentElement.lang === "da");

      // The log-out control sits in the expanded sidebar's user area.
      const expand = page.getByRole("button", { name: "Udvid (Ctrl+B)" });
      if (await expand.isVisible()) await expand.click();
      await page.getByRole("button", { name: /^(Log ud|Log out|Logg ut|Logga ut|Abmelden)$/ }).click();

      await page.waitForURL("**/login");
      await page.waitForFunction(() => document.documentElement.lang === "sv");
      const keys = await page.evaluate(() => Object.keys(localStorage).sort());
      assert.deepEqual(keys, [storageKeys.language]);
      assert.equal(await stored(page, storageKeys.language), "sv");
    } finally {
      await context.close();
    }
  });
});
