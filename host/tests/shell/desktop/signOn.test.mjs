// Single sign-on in the real program: the test plays the system browser. It reads the address
// the program asked the host to open (NORVA_SHELL_OPEN_LOG), approves the local service's consent
// page over HTTP and starts the program a second time with the resulting norva:// address; the
// running program signs in and opens the dashboard.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

import { repositoryRoot, screenshot, startHost, waitFor } from "./harness.mjs";

const { startService } = await import(pathToFileURL(join(repositoryRoot, "scripts/test-service.mjs")).href);
const { approveConsent } = await import(pathToFileURL(join(repositoryRoot, "ui/e2e/consent.mjs")).href);

const readLines = (path) => (existsSync(path) ? readFileSync(path, "utf8").split("\n").filter(Boolean) : []);
const pathname = (page) => page.evaluate(() => location.pathname);

/** Why the local service cannot run a sign-on yet, or null when it can. */
async function missingSignOn(apiBase) {
  const answer = await fetch(`${apiBase}/oauth/microsoft/authorize?flow=login&platform=desktop`);
  return answer.ok ? null : `the local service does not offer Microsoft sign-on yet (${answer.status})`;
}

// Clicks the first button whose text is exactly `label`, once it is enabled.
async function clickButton(page, label) {
  await waitFor(
    () =>
      page.evaluate((text) => {
        const button = [...document.querySelectorAll("button")].find((candidate) => candidate.textContent.trim() === text);
        if (!button || button.disabled) return false;
        button.click();
        return true;
      }, label),
    { what: `the button "${label}"` },
  );
}

describe("single sign-on through the system browser", () => {
  let service;
  let host;
  let missing;

  before(async () => {
    service = await startService();
    missing = await missingSignOn(service.apiBase);
    if (missing) return;
    host = await startHost({ environmentOverrides: { NORVA_API_BASE: service.apiBase } });
  });
  after(async () => {
    await host?.stop();
    await service?.stop();
  });

  test("Microsoft: consent in the browser, the callback through a second start, the dashboard", { timeout: 120_000 }, async (t) => {
    if (missing) return t.skip(missing);
    const { page, environment } = host;
    await waitFor(async () => (await pathname(page)) === "/login", { timeout: 30_000, what: "the sign-in screen" });

    await clickButton(page, "Fortsæt med Microsoft");
    const shellOpenLog = environment.NORVA_SHELL_OPEN_LOG;
    const [consentAddress] = await waitFor(() => readLines(shellOpenLog).length > 0 && readLines(shellOpenLog), {
      what: "the consent address handed to the system browser",
    });
    assert.ok(consentAddress.startsWith(service.origin), `the consent page is the local service's: ${consentAddress}`);

    const callback = await approveConsent(consentAddress);
    assert.match(callback, /^norva:\/\/oauth-callback\/microsoft\?/i);
    const second = await host.startAgain([callback]);
    assert.equal(second.code, 0, second.output);

    await waitFor(async () => (await pathname(page)) === "/dashboard", { timeout: 30_000, what: "the dashboard" });
    await waitFor(() => page.evaluate(() => document.querySelector('[data-testid="signed-in-frame"]') !== null), {
      what: "the signed-in frame",
    });
    if (process.env.NORVA_SCREENSHOTS) await screenshot(join(process.env.NORVA_SCREENSHOTS, "desktop-sign-on.png"));

    // The callback carried the session: none of it may reach the program's log or output.
    const token = new URL(callback.replace(/^norva:/i, "http:")).searchParams.get("token");
    assert.ok(token, "the callback carries a token");
    const log = host.stdout + host.stderr + (existsSync(host.logFile) ? readFileSync(host.logFile, "utf8") : "") + second.output;
    assert.ok(!log.includes(token), "the token stays out of the log");
  });
});
