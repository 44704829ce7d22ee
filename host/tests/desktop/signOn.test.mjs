// Single sign-on in the real program: the test plays the system browser. It reads the address
// the program asked the host to open (NORVA_SHELL_OPEN_LOG), approves the local service's consent
// page over HTTP and starts the program a second time with the resulting norva:// address; the
// running program stores the session in the Secret Service and opens the dashboard.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

import {
  hostBinary, newUserDirectories, readText, removeUser, repositoryRoot, screenshot, startHost, startSecretService, waitFor,
} from "./harness.mjs";

const { startService } = await import(pathToFileURL(join(repositoryRoot, "scripts/test-service.mjs")).href);
const { approveConsent } = await import(pathToFileURL(join(repositoryRoot, "ui/e2e/consent.mjs")).href);

const lines = (path) => readText(path).split("\n").filter(Boolean);
const pathname = (page) => page.evaluate(() => location.pathname);

// Clicks the first button whose text is one of `labels`, once it is enabled.
async function clickButton(page, labels) {
  await waitFor(
    () =>
      page.evaluate((texts) => {
        const button = [...document.querySelectorAll("button")].find((candidate) => texts.includes(candidate.textContent.trim()));
        if (!button || button.disabled) return false;
        button.click();
        return true;
      }, labels),
    { what: `one of the buttons ${labels.join(", ")}` },
  );
}

// The same user starting the program again with an address, as the system does for norva://.
function startAgain(host, address) {
  const { QTWEBENGINE_REMOTE_DEBUGGING: _port, ...environment } = host.env;
  return new Promise((done) => {
    const second = spawn(hostBinary, [address], { env: environment, cwd: environment.HOME, stdio: ["ignore", "pipe", "pipe"] });
    let output = "";
    second.stdout.on("data", (chunk) => (output += chunk));
    second.stderr.on("data", (chunk) => (output += chunk));
    second.on("exit", (code) => done({ code, output }));
  });
}

describe("single sign-on through the system browser", () => {
  let service;
  let user;
  let secretService;
  let host;

  // The local service offers Microsoft sign-on: without it this test fails, it never skips.
  before(async () => {
    service = await startService();
    user = newUserDirectories("norva-sign-on-");
    secretService = await startSecretService(user);
    host = await startHost({
      user,
      environment: { NORVA_API_BASE: service.apiBase, DBUS_SESSION_BUS_ADDRESS: secretService.address },
    });
  });
  after(async () => {
    await host?.stop();
    secretService?.stop();
    await service?.stop();
    if (user) removeUser(user);
  });

  test("Microsoft: consent in the browser, the callback through a second start, the dashboard", { timeout: 120_000 }, async () => {
    const { page } = host;
    await waitFor(async () => (await pathname(page)) === "/login", { timeout: 30_000, what: "the sign-in screen" });

    // The page speaks the system's language; the test display may have none of the five.
    await clickButton(page, ["Fortsæt med Microsoft", "Continue with Microsoft"]);
    const [consentAddress] = await waitFor(() => lines(host.shellOpenLog).length > 0 && lines(host.shellOpenLog), {
      what: "the consent address handed to the system browser",
    });
    assert.ok(consentAddress.startsWith(service.origin), `the consent page is the local service's: ${consentAddress}`);

    const callback = await approveConsent(consentAddress);
    assert.match(callback, /^norva:\/\/oauth-callback\/microsoft\?/i);
    const second = await startAgain(host, callback);
    assert.equal(second.code, 0, second.output);

    await waitFor(async () => (await pathname(page)) === "/dashboard", { timeout: 30_000, what: "the dashboard" });
    await waitFor(() => page.evaluate(() => document.querySelector('[data-testid="signed-in-frame"]') !== null), {
      what: "the signed-in frame",
    });
    if (process.env.NORVA_SCREENSHOTS) await screenshot(join(process.env.NORVA_SCREENSHOTS, "desktop-sign-on.png"));

    // The session went to the protected slot, and none of it reached the log or the output.
    const token = new URL(callback.replace(/^norva:/i, "http:")).searchParams.get("token");
    assert.ok(token, "the callback carries a token");
    assert.equal(await host.invoke("plugin:secure-store|getItem", { key: "token" }), token);
    const log = host.output + readText(host.logFile) + second.output;
    assert.ok(!log.includes(token), "the token stays out of the log");
  });
});
