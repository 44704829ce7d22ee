// The inbox in a real browser against a fresh service whose demo mailbox is connected through the
// local consent page and fully synced.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { connectDemoMailbox, serviceClient, startFullSync, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

const SYNC_LIMIT_MS = 120_000;

let harness;
let session;
let page;
let api;

const emailRows = () => page.locator('[role="listbox"][aria-label="Emails"] [role="option"]');
const rowById = (id) => page.locator(`[role="option"][data-email-id="${id}"]`);
const searchField = () => page.getByRole("combobox", { name: "Søg i emails" });

describe("inbox with a synced demo mailbox", { skip }, () => {
  before(async () => {
    // Paced so the inbox can be watched while the sync runs.
    harness = await startHarness({ service: true, serviceArgs: ["--sync-step-delay", "150"] });
    session = await harness.signUp();
    api = serviceClient(harness.apiBase, session);
    await connectDemoMailbox(harness, session);
    page = await harness.newPage({ signedIn: session, language: "da", theme: "light" });
  });

  after(async () => {
    await harness?.stop();
  });

  it("shows the running sync above the list and its result when it ends", async () => {
    await startFullSync(harness, session);
    await page.goto(harness.url("/inbox"));
    const banner = page.getByTestId("sync-status-banner");
    await banner.filter({ hasText: /Sætter din pipeline op|Opretter din skrivestil/ }).waitFor({ timeout: 15_000 });
    await screenshot(page, "inbox-e2e-syncing");
    await banner.filter({ hasText: "Opsætning færdig" }).waitFor({ timeout: SYNC_LIMIT_MS });
    await emailRows().first().waitFor();
    await screenshot(page, "inbox-e2e-synced");
  });

  it("hides marketing by default and groups a thread under its newest message", async () => {
    await page.goto(harness.url("/inbox"));
    await emailRows().first().waitFor();
    const everything = await api("/emails?page=1&limit=50&folder=inbox");
    const marketing = everything.filter((email) => (email.labels ?? email.tags ?? []).includes("Marketing"));
    assert.ok(marketing.length > 0, "the demo mailbox has marketing mail among the newest 50");
    for (const email of marketing) assert.equal(await rowById(email.id).count(), 0, `marketing row ${email.id} is hidden`);

    const shown = await api("/emails?page=1&limit=50&exclude_labels=Marketing,Newsletter,Spam,Phishing&folder=inbox");
    const byThread = new Map();
    for (const email of shown.filter((entry) => entry.thread_id)) {
      byThread.set(email.thread_id, [...(byThread.get(email.thread_id) ?? []), email]);
    }
    const thread = [...byThread.values()].find((members) => members.length > 1);
    assert.ok(thread, "the first page holds a conversation of two or more messages");
    const newest = thread.reduce((latest, email) => (email.received_at > latest.received_at ? email : latest));
    const row = rowById(newest.id);
    await row.getByRole("button", { name: "Vis tråd" }).click();
    for (const older of thread.filter((email) => email.id !== newest.id)) {
      await page.locator(`[data-email-id="${older.id}"]`).waitFor();
    }
  });

  it("opens a mail with the keyboard and archives it with A", async () => {
    await page.goto(harness.url("/inbox"));
    await emailRows().first().waitFor();
    await page.keyboard.press("ArrowDown");
    const focused = page.locator("[data-focused]");
    const id = await focused.getAttribute("data-email-id");
    const subject = (await api(`/emails/${id}`)).subject;
    await page.keyboard.press("Enter");
    await page.getByRole("heading", { level: 2, name: subject }).waitFor();

    await page.keyboard.press("a");
    await page.getByText("Email arkiveret").waitFor();
    assert.equal(await rowById(id).count(), 0);
    await until(async () => !(await api("/emails?page=1&limit=50&folder=inbox")).some((email) => email.id === id), {
      limitMs: 5_000,
      what: "the service has archived the mail",
    });
  });

  it("searches as typed, with AI on Enter and in the mailbox on Shift+Enter", async () => {
    await page.goto(harness.url("/inbox"));
    await emailRows().first().waitFor();
    const listRequest = page.waitForRequest((request) => new URL(request.url()).searchParams.get("q") === "tilbud");
    await searchField().fill("tilbud");
    await listRequest;
    await emailRows().first().waitFor();

    await searchField().press("Enter");
    await page.getByText(/^Fandt \d+ relevante emails via AI-søgning$/).waitFor();
    await screenshot(page, "inbox-e2e-ai-search");
    await page.locator("body").click({ position: { x: 5, y: 5 } });
    await page.keyboard.press("Escape");
    assert.equal(await searchField().inputValue(), "");

    await searchField().fill("faktura");
    await searchField().press("Shift+Enter");
    await page.getByText(/^Fandt \d+ emails i mailboksen$/).waitFor();
  });

  it("switches to the sent folder and back to all mail", async () => {
    await page.goto(harness.url("/inbox"));
    await emailRows().first().waitFor();
    await page.getByRole("button", { name: "Mapper" }).click();
    const sentRequest = page.waitForRequest((request) => new URL(request.url()).searchParams.get("folder") === "sent");
    await page.getByRole("button", { name: /^Sendt/ }).click();
    await sentRequest;
    await emailRows().first().waitFor();
    await page.getByRole("button", { name: "Mapper" }).click();
    await page.getByRole("button", { name: "Al mail" }).click();
    await emailRows().first().waitFor();
  });

  for (const [language, theme] of [
    ["da", "dark"],
    ["en", "light"],
    ["en", "dark"],
  ]) {
    it(`looks right in ${language}, ${theme}`, async () => {
      // Signed in, the profile's language wins over the stored one.
      await api("/auth/profile", { method: "PATCH", body: { language } });
      const view = await harness.newPage({ signedIn: session, language, theme });
      await view.goto(harness.url("/inbox"));
      await view.locator('[role="option"]').first().waitFor();
      await screenshot(view, `inbox-e2e-${language}-${theme}`);
      await view.getByRole("button", { name: /Filter/ }).click();
      await screenshot(view, `inbox-e2e-filter-${language}-${theme}`);
      await view.keyboard.press("Escape");
      await view.getByRole("combobox").click();
      await screenshot(view, `inbox-e2e-search-${language}-${theme}`);
      await view.context().close();
    });
  }
});
