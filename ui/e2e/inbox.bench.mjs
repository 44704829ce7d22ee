// Inbox benchmark in Chromium against a fresh service with a synced demo mailbox:
//   first row   — from navigating to /inbox until the first row is painted (goal: under 300 ms)
//   key step    — handling one Arrow Down with every row loaded, up to 300 (goal: under 16 ms)
// Reported, never pass/fail.
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { syncDemoMailbox } from "./demoMailbox.mjs";
import { serviceMissingReason, startHarness } from "./harness.mjs";

const FIRST_ROW_RUNS = 15;
const KEY_STEPS = 60;
const ROW_TARGET = 300;
// The demo mailbox alone fills about 130 rows; older months are added beside it for the key step.
const EXTRA_MESSAGES = 3000;
const seedTool = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../build/bin/norva-mail-seed");

function summary(values) {
  const sorted = [...values].sort((first, second) => first - second);
  const at = (fraction) => sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
  return `median ${at(0.5).toFixed(1)} ms, p90 ${at(0.9).toFixed(1)} ms, min ${sorted[0].toFixed(1)} ms (n=${sorted.length})`;
}

// Runs in the page before its scripts: records when the first row has been painted, measured
// from the start of the navigation (performance.now() counts from it).
function watchFirstRow() {
  new MutationObserver((_records, observer) => {
    if (!document.querySelector('[role="option"][data-email-id]')) return;
    observer.disconnect();
    // The frame after the one that draws the row starts once the row is on screen.
    requestAnimationFrame(() => requestAnimationFrame(() => (window.__firstRowPaintedAt = performance.now())));
  }).observe(document, { childList: true, subtree: true });
}

// The inbox's own share: from its first request (the mailbox check) to the painted row.
function inboxShare() {
  const first = performance
    .getEntriesByType("resource")
    .filter((entry) => /\/api\/(integrations|emails)/.test(entry.name))
    .reduce((earliest, entry) => Math.min(earliest, entry.startTime), Number.POSITIVE_INFINITY);
  return window.__firstRowPaintedAt - first;
}

export async function measureFirstRow(page, url, runs = FIRST_ROW_RUNS) {
  await page.addInitScript(watchFirstRow);
  const times = [];
  const shares = [];
  for (let run = 0; run < runs; run++) {
    await page.goto(url);
    await page.waitForFunction(() => window.__firstRowPaintedAt !== undefined, null, { timeout: 30_000 });
    times.push(await page.evaluate(() => window.__firstRowPaintedAt));
    shares.push(await page.evaluate(inboxShare));
  }
  // The first run also compiles and caches the bundle; report it apart.
  return { cold: times[0], warm: times.slice(1), inboxShare: shares.slice(1) };
}

/**
 * Scrolls the list (and past 300 e-mails presses "Load more") until `target` rows are loaded
 * or no more come.
 */
export async function loadRows(page, target = ROW_TARGET) {
  let previous = -1;
  for (;;) {
    const count = await page.locator('[role="option"][data-email-id]').count();
    if (count >= target) return count;
    if (count === previous) {
      const loadMore = page.getByRole("button", { name: /^(Indlæs flere|Load more)$/ });
      if (!(await loadMore.isVisible())) return count;
      await loadMore.click();
      await page.waitForTimeout(800);
      previous = -1;
      continue;
    }
    previous = count;
    await page.locator('[role="listbox"][aria-label="Emails"]').evaluate((list) => {
      list.parentElement?.scrollTo({ top: list.parentElement.scrollHeight });
    });
    await page.waitForTimeout(800);
  }
}

// In the page: press Arrow Down, wait until the focus mark has moved, force style and layout,
// and return how long that took; a second figure includes waiting for the next frame.
async function keyStep() {
  const before = document.querySelector("[data-focused]")?.id;
  const started = performance.now();
  window.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowDown", bubbles: true }));
  for (;;) {
    await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(null);
    });
    if (document.querySelector("[data-focused]")?.id !== before) break;
    if (performance.now() - started > 1000) throw new Error("the focus did not move");
  }
  document.body.getBoundingClientRect();
  const handled = performance.now() - started;
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  return { handled, nextFrame: performance.now() - started };
}

export async function measureKeySteps(page, steps = KEY_STEPS) {
  // The keys belong to the list, not to a focused field.
  await page.evaluate(() => (document.activeElement instanceof HTMLElement ? document.activeElement.blur() : undefined));
  const handled = [];
  const nextFrame = [];
  for (let step = 0; step < steps; step++) {
    const result = await page.evaluate(keyStep);
    handled.push(result.handled);
    nextFrame.push(result.nextFrame);
  }
  return { handled, nextFrame };
}

export function report({ firstRow, rows, steps }) {
  console.log(`inbox first row painted: cold ${firstRow.cold.toFixed(1)} ms; warm ${summary(firstRow.warm)} (goal < 300 ms)`);
  console.log(`  of which the inbox's own part (first mailbox request to painted row): ${summary(firstRow.inboxShare)}`);
  console.log(`inbox Arrow Down with ${rows} rows: handled ${summary(steps.handled)} (goal < 16 ms)`);
  console.log(`inbox Arrow Down with ${rows} rows, until the next frame: ${summary(steps.nextFrame)}`);
  if (rows < ROW_TARGET) console.log(`(the demo mailbox holds ${rows} rows in the list, fewer than ${ROW_TARGET})`);
}

async function main() {
  const skip = serviceMissingReason() ?? false;
  if (skip) {
    console.log(`inbox benchmark skipped: ${skip}`);
    return;
  }
  const harness = await startHarness({ service: true });
  try {
    const session = await harness.signUp();
    await syncDemoMailbox(harness, session);
    execFileSync(seedTool, ["--db", harness.databasePath, "--email", session.email, "--messages", String(EXTRA_MESSAGES)]);
    const page = await harness.newPage({ signedIn: session, language: "da" });
    const firstRow = await measureFirstRow(page, harness.url("/inbox"));
    // Every category shown, so that as many rows as the mailbox holds can be loaded.
    await page.getByRole("button", { name: /Filter/ }).click();
    await page.getByRole("switch", { name: /Alt irrelevant/ }).click();
    await page.keyboard.press("Escape");
    const rows = await loadRows(page);
    const steps = await measureKeySteps(page, Math.min(KEY_STEPS, rows - 1));
    report({ firstRow, rows, steps });
  } finally {
    await harness.stop();
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main();
