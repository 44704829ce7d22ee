// Dashboard benchmark in Chromium against a fresh service with the demo account: from the sign-in
// answer until every dashboard widget shows its data (goal: under 500 ms), and from the click on
// "Sign in" for reference. Reported, never pass/fail.
import { demoAccount } from "../../scripts/test-service.mjs";
import { serviceMissingReason, startHarness } from "./harness.mjs";

const RUNS = 8;

function summary(values) {
  const sorted = [...values].sort((first, second) => first - second);
  const at = (fraction) => sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
  return `median ${at(0.5).toFixed(0)} ms, p90 ${at(0.9).toFixed(0)} ms, min ${sorted[0].toFixed(0)} ms (n=${sorted.length})`;
}

// Runs in the page before its scripts: notes the click on "Sign in" and when every widget of the
// default dashboard shows data (no placeholder, no spinner, each widget's own figures present).
function watchDashboard() {
  document.addEventListener("click", (event) => {
    if (event.target instanceof Element && event.target.closest("button[type=submit]")) window.__signInClickedAt = performance.now();
  }, true);
  const painted = () => {
    if (!location.pathname.startsWith("/dashboard")) return false;
    const widget = (id) => document.querySelector(`[data-widget="${id}"]`);
    const ids = ["daily-briefing", "reply-assistant", "faq-resolved", "calendar-booking", "deal-activity"];
    if (!ids.every(widget)) return false;
    if (document.querySelector("[data-widget] .animate-pulse, [data-widget] .animate-spin")) return false;
    const assistant = widget("reply-assistant");
    return Boolean(
      widget("daily-briefing").querySelector("[data-counter=waiting]") &&
        widget("calendar-booking").querySelector("[data-stat=links]") &&
        widget("deal-activity").querySelector("li[data-event-id]") &&
        (assistant.querySelector("li[data-email-id] button[aria-pressed]") || assistant.querySelector(".bg-emerald-50")),
    );
  };
  let scheduled = false;
  const observer = new MutationObserver(() => {
    if (scheduled || window.__dashboardPaintedAt !== undefined) return;
    scheduled = true;
    requestAnimationFrame(() => {
      scheduled = false;
      if (!painted()) return;
      observer.disconnect();
      // The frame after the one that draws the data starts once it is on screen.
      requestAnimationFrame(() => (window.__dashboardPaintedAt = performance.now()));
    });
  });
  observer.observe(document, { childList: true, subtree: true, attributes: true });
}

async function measureOnce(harness) {
  const page = await harness.newPage({ language: "da", theme: "light" });
  await page.addInitScript(watchDashboard);
  await page.goto(harness.url("/login"));
  await page.getByRole("button", { name: "Log ind med adgangskode" }).click();
  await page.getByLabel(/^(Email|E-mail)$/).fill(demoAccount.email);
  await page.getByLabel(/^(Password|Adgangskode)$/, { exact: true }).fill(demoAccount.password);
  await page.getByRole("button", { name: /^(Log ind|Sign in)$/ }).click();
  await page.waitForFunction(() => window.__dashboardPaintedAt !== undefined, null, { timeout: 30_000 });
  const times = await page.evaluate(() => {
    const login = performance.getEntriesByType("resource").filter((entry) => entry.name.includes("/auth/login")).at(-1);
    return { fromAnswer: window.__dashboardPaintedAt - login.responseEnd, fromClick: window.__dashboardPaintedAt - window.__signInClickedAt };
  });
  await page.context().close();
  return times;
}

const skip = serviceMissingReason();
if (skip) {
  console.log(`dashboard bench skipped: ${skip}`);
} else {
  const harness = await startHarness({ demo: true });
  try {
    const runs = [];
    for (let run = 0; run < RUNS; run++) runs.push(await measureOnce(harness));
    // The first run also compiles and caches the bundle; report it apart.
    const [cold, ...warm] = runs;
    console.log(`dashboard painted after the sign-in answer: cold ${cold.fromAnswer.toFixed(0)} ms; warm ${summary(warm.map((run) => run.fromAnswer))} (goal < 500 ms)`);
    console.log(`dashboard painted after the click on sign in: warm ${summary(warm.map((run) => run.fromClick))}`);
  } finally {
    await harness.stop();
  }
}
