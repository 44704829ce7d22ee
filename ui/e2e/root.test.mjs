// The UI root in a real browser: splash, waiting, redirects and the signed-in index.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { screenshot, serviceMissingReason, splashFlagKey, startHarness } from "./harness.mjs";

const needsService = serviceMissingReason() ?? false;
let harness;

before(async () => {
  harness = await startHarness({ service: !needsService });
});

after(async () => {
  await harness?.stop();
});

// Records, from the first script on, whether the splash entered the page and in which themes.
function recordSplash() {
  window.__splashSeen = false;
  window.__splashThemes = [];
  new MutationObserver(() => {
    const splash = document.querySelector('[data-testid="splash"]');
    if (!splash) return;
    window.__splashSeen = true;
    if (!window.__splashThemes.includes(splash.dataset.theme)) window.__splashThemes.push(splash.dataset.theme);
  }).observe(document, { childList: true, subtree: true, attributes: true });
}

// Steps the page's test clock until `reached` holds; the splash's timers start only after its
// first paint, so a single large step could begin before them.
async function advanceClockUntil(page, reached, { stepMs = 50, limitMs = 3000 } = {}) {
  for (let elapsed = 0; elapsed <= limitMs; elapsed += stepMs) {
    if (await reached()) return;
    await page.clock.runFor(stepMs);
  }
  assert.fail(`not reached within ${limitMs} ms of page time`);
}

describe("splash", () => {
  for (const theme of ["light", "dark"]) {
    it(`shows once per web-view session (${theme})`, async () => {
      const page = await harness.newPage({ showSplash: true, theme });
      await page.addInitScript(recordSplash);
      // The page's timers run on a paused test clock, so a busy machine cannot skip a phase.
      await page.clock.install({ time: new Date("2026-01-05T09:00:00Z") });
      await page.clock.pauseAt(new Date("2026-01-05T09:00:01Z"));
      await page.goto(harness.url("/login"));
      const splash = page.getByTestId("splash");
      await splash.waitFor();
      await advanceClockUntil(page, () => page.locator('[data-testid="splash"][data-phase="shown"]').count());
      await page.waitForTimeout(400); // its 200 ms fade-in runs on real time
      await screenshot(page, `splash-${theme}`);
      await advanceClockUntil(page, async () => (await splash.count()) === 0);
      assert.equal(await page.evaluate(() => window.__splashSeen), true);
      assert.ok((await page.evaluate(() => window.__splashThemes)).includes(theme));
      assert.equal(await page.evaluate((key) => sessionStorage.getItem(key), splashFlagKey), "true");
      // The sign-in screen is its own chunk; React shows it on its own (test-clock) timers.
      const loginHeading = page.getByRole("heading", { name: /^(Welcome back|Velkommen tilbage)$/ });
      await advanceClockUntil(page, () => loginHeading.count());
      await screenshot(page, `login-placeholder-${theme}`);

      await page.clock.resume();
      await page.reload();
      await page.getByRole("heading", { name: /^(Welcome back|Velkommen tilbage)$/ }).waitFor();
      assert.equal(await page.evaluate(() => window.__splashSeen), false);
    });
  }
});

describe("signed out", () => {
  it("redirects /inbox/5 to /login, replacing the history entry", async () => {
    const page = await harness.newPage();
    await page.goto(harness.url("/login"));
    await page.getByRole("heading", { name: /^(Welcome back|Velkommen tilbage)$/ }).waitFor();
    const entriesBefore = await page.evaluate(() => history.length);
    await page.goto(harness.url("/inbox/5"));
    await page.waitForURL(harness.url("/login"));
    await page.getByRole("heading", { name: /^(Welcome back|Velkommen tilbage)$/ }).waitFor();
    assert.equal(await page.evaluate(() => history.length), entriesBefore + 1);
    // "Back" goes to the page before, never to the refused address.
    await page.goBack();
    assert.equal(new URL(page.url()).pathname, "/login");
  });
});

// The start screen's title in the page's language.
const dashboardTitle = /^(Dit overblik|Your Overview|Din oversikt|Din översikt|Ihre Übersicht)$/;

describe("signed in", { skip: needsService }, () => {
  it('sends "/" to "/dashboard", replacing the history entry', async () => {
    const session = await harness.signUp();
    const page = await harness.newPage({ signedIn: session });
    await page.goto(harness.url("/tasks"));
    await page.getByTestId("signed-in-frame").waitFor();
    const entriesBefore = await page.evaluate(() => history.length);
    await page.goto(harness.url("/"));
    await page.waitForURL(harness.url("/dashboard"));
    await page.getByTestId("signed-in-frame").getByRole("heading", { name: dashboardTitle }).waitFor();
    assert.equal(await page.evaluate(() => history.length), entriesBefore + 1);
  });

  it("shows an empty window without the frame for an address with no route", async () => {
    const session = await harness.signUp();
    const page = await harness.newPage({ signedIn: session });
    await page.goto(harness.url("/nothing-here"));
    // The waiting area goes once the session check has answered.
    await page.getByTestId("session-waiting").waitFor({ state: "detached" });
    assert.equal(new URL(page.url()).pathname, "/nothing-here");
    assert.equal(await page.getByTestId("signed-in-frame").count(), 0);
    assert.equal((await page.locator("#root").innerText()).trim(), "");
  });
});
