// The sign-in screen against a fresh local service in Chromium: sign-up, sign-out, sign-in,
// the reset mail for an unknown address, and the screen's looks in both modes and themes.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { approveConsent } from "./consent.mjs";
import { deliverDeepLink, installFakeHost, nextOpenedAddress } from "./fakeHost.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

describe("sign-in screen", { skip }, () => {
  let harness;

  before(async () => {
    harness = await startHarness();
  });
  after(async () => harness?.stop());

  async function openLogin(options = {}) {
    const page = await harness.newPage({ language: "en", ...options });
    await page.goto(harness.url("/login"));
    await page.getByRole("heading", { name: /^(Welcome back|Velkommen tilbage)$/ }).waitFor();
    return page;
  }

  const signedInFrame = (page) => page.getByTestId("signed-in-frame").waitFor();

  it("signs up, signs out and signs in again with the same password", async () => {
    const email = `login-${randomUUID().slice(0, 8)}@example.test`;
    const password = `Pw-${randomUUID()}`;
    const page = await openLogin();

    await page.getByRole("button", { name: "Create one" }).click();
    await page.getByRole("heading", { name: "Create your account" }).waitFor();
    await page.getByRole("button", { name: "Sign up with password" }).click();
    await page.getByLabel("Full name").fill("Anna Holm");
    await page.getByLabel("Company").fill("Holm ApS");
    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password", { exact: true }).fill(password);
    await page.getByLabel("Confirm password").fill(password);
    // The rules speak before anything is sent: terms first.
    await page.getByRole("button", { name: "Create account" }).click();
    await page.getByRole("alert").filter({ hasText: "You must accept the terms" }).waitFor();
    await page.getByRole("checkbox", { name: "I accept the" }).check();
    await page.getByRole("button", { name: "Create account" }).click();

    await page.waitForURL("**/dashboard");
    await signedInFrame(page);
    const stored = await page.evaluate(() => ({ token: localStorage.getItem("token"), tenant: localStorage.getItem("tenant_id") }));
    assert.ok(stored.token && stored.tenant, "the session is stored");

    const expand = page.getByRole("button", { name: "Udvid (Ctrl+B)" });
    if (await expand.isVisible()) await expand.click();
    await page.getByRole("button", { name: /^(Log ud|Log out)$/ }).click();
    await page.waitForURL("**/login");
    await page.getByRole("heading", { name: /^(Welcome back|Velkommen tilbage)$/ }).waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem("token")), null);

    await page.getByRole("button", { name: /^(Sign in with password|Log ind med adgangskode)$/ }).click();
    await page.getByLabel(/^(Email|E-mail)$/).fill(email);
    await page.getByLabel(/^(Password|Adgangskode)$/, { exact: true }).fill("not the password");
    await page.keyboard.press("Enter");
    await page.getByRole("alert").waitFor();
    assert.equal(new URL(page.url()).pathname, "/login");

    await page.getByLabel(/^(Password|Adgangskode)$/, { exact: true }).fill(password);
    await page.keyboard.press("Enter");
    await page.waitForURL("**/dashboard");
    await signedInFrame(page);
  });

  it("asks for a reset mail for an unknown address and answers as for any address", async () => {
    const page = await openLogin();
    await page.getByRole("button", { name: "Sign in with password" }).click();
    await page.getByRole("button", { name: "Forgot password?" }).click();
    await page.getByRole("alert").filter({ hasText: "Enter your email first" }).waitFor();

    await page.getByLabel("Email").fill("nobody-here@example.test");
    const request = page.waitForRequest((sent) => sent.url().endsWith("/auth/forgot-password") && sent.method() === "POST");
    await page.getByRole("button", { name: "Forgot password?" }).click();
    const question = page.getByRole("alertdialog");
    await question.getByText("We'll send reset instructions. Continue?").waitFor();
    await question.getByRole("button", { name: "Yes" }).click();

    assert.deepEqual((await request).postDataJSON(), { email: "nobody-here@example.test" });
    await page.getByRole("status").filter({ hasText: "Check your email for instructions." }).waitFor();
    assert.equal(await page.getByRole("alert").count(), 0);
  });

  it("signs in with Microsoft through the consent page and the deep-link callback", async (t) => {
    const offered = await fetch(`${harness.apiBase}/oauth/microsoft/authorize?flow=login&platform=desktop`);
    if (!offered.ok) return t.skip(`the local service does not offer Microsoft sign-on yet (${offered.status})`);
    const page = await harness.newPage({ language: "en" });
    await installFakeHost(page);
    await page.goto(harness.url("/login"));
    // A callback nobody asked for changes nothing.
    await page.getByRole("button", { name: "Continue with Microsoft" }).waitFor();
    await deliverDeepLink(page, "norva://oauth-callback/microsoft?token=forged&tenant_id=t&user_id=u");
    assert.equal(await page.evaluate(() => localStorage.getItem("token")), null);

    await page.getByRole("button", { name: "Continue with Microsoft" }).click();
    const consentAddress = await nextOpenedAddress(page);
    assert.ok(await page.getByRole("button", { name: "Continue with Microsoft" }).isDisabled());
    const callback = await approveConsent(consentAddress);
    await deliverDeepLink(page, callback);

    await page.waitForURL("**/dashboard");
    await signedInFrame(page);
    assert.notEqual(await page.evaluate(() => localStorage.getItem("token")), null);
  });

  for (const theme of ["light", "dark"]) {
    it(`looks right in both modes (${theme})`, async () => {
      const page = await openLogin({ theme, language: "da" });
      await page.getByRole("heading", { name: "Velkommen tilbage" }).waitFor();
      await page.getByRole("button", { name: "Log ind med adgangskode" }).click();
      await page.getByLabel("E-mail").waitFor();
      await screenshot(page, `login-sign-in-${theme}`);
      await page.getByRole("button", { name: "Opret en" }).click();
      await page.getByRole("button", { name: "Tilmeld med adgangskode" }).click();
      await page.getByLabel("Fulde navn").waitFor();
      await screenshot(page, `login-sign-up-${theme}`);
      // Nothing on the screen may hide the form's controls.
      for (const label of ["Fulde navn", "E-mail", "Adgangskode", "Bekræft adgangskode"]) {
        assert.ok(await page.getByLabel(label, { exact: true }).isVisible(), `${label} is visible`);
      }
    });
  }
});
