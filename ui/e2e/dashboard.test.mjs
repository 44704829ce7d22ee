// The start screen in a real browser with the demo account: sign-in lands on the dashboard, whose
// briefing names the demo mailbox's own items and whose deal activity widget shows the latest deal
// event; a widget moved and hidden in the customise dialog stays so after a reload; the reply
// assistant writes drafts for two waiting mails and one of them is sent from the review dialog,
// after which both leave the assistant's list.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { demoAccount } from "../../scripts/test-service.mjs";
import { serviceClient, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness, storageKeys } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

const shownWidgets = (page) => page.locator("[data-widget]").evaluateAll((blocks) => blocks.map((block) => block.dataset.widget));

describe("dashboard", { skip }, () => {
  let harness;

  before(async () => {
    harness = await startHarness({ demo: true });
  });
  after(async () => harness?.stop());

  it("lands on the user's day, keeps a customised layout and drafts replies for review", { timeout: 180_000 }, async () => {
    const page = await harness.newPage({ language: "da", theme: "light" });
    await page.goto(harness.url("/login"));
    await page.getByRole("button", { name: "Log ind med adgangskode" }).click();
    await page.getByLabel(/^(Email|E-mail)$/).fill(demoAccount.email);
    await page.getByLabel(/^(Password|Adgangskode)$/, { exact: true }).fill(demoAccount.password);
    await page.getByRole("button", { name: /^(Log ind|Sign in)$/ }).click();
    await page.waitForURL(/\/dashboard$/);
    const session = await page.evaluate((keys) => ({
      token: localStorage.getItem(keys.token),
      tenantId: localStorage.getItem(keys.tenantId),
      userId: localStorage.getItem(keys.userId),
    }), storageKeys);
    const api = serviceClient(harness.apiBase, session);

    // The briefing's first focus item is the service's top item, about a real demo message.
    const briefing = page.getByRole("region", { name: "Daglig briefing" });
    const focus = briefing.locator("ol li").first();
    await focus.waitFor({ timeout: 20_000 });
    const served = await api("/daily-briefing");
    const top = served.priority_items[0];
    assert.equal((await focus.locator("p").first().innerText()).trim(), top.title);
    const emailId = top.email_id ?? top.action?.email_id;
    assert.ok(emailId, "the top item points at a message");
    const message = await api(`/emails/${emailId}`);
    assert.ok(top.title.includes(message.from_name ?? message.from_email), `"${top.title}" names the sender of "${message.subject}"`);
    assert.equal(await briefing.locator("[data-counter=waiting]").innerText(), String(served.stats.emails_waiting));
    await page.getByRole("region", { name: "Svarassistent" }).locator("li[data-email-id]").first().waitFor();
    await screenshot(page, "dashboard-demo-da-light");

    // The deal activity widget lists the service's latest deal event of the last day.
    const dealActivity = page.getByRole("region", { name: "Deal-aktivitet" });
    const firstEvent = dealActivity.locator("li[data-event-id]").first();
    await firstEvent.waitFor({ timeout: 20_000 });
    const feed = await api("/deals/activity-feed?limit=20");
    assert.ok(feed.activities.length > 0, "the demo pipeline has activity");
    assert.equal(await firstEvent.getAttribute("data-event-id"), String(feed.activities[0].id));
    assert.ok((await firstEvent.innerText()).includes(feed.activities[0].deal_title));

    // Calendar above the reply assistant by dragging, the knowledge cards hidden; kept after a reload.
    await page.getByRole("button", { name: "Tilpas dashboard" }).click();
    const dialog = page.getByRole("dialog", { name: "Tilpas dashboard" });
    const row = (id) => dialog.locator(`li[data-widget-id="${id}"]`);
    await row("calendar-booking").dragTo(row("reply-assistant"), { targetPosition: { x: 40, y: 4 } });
    assert.deepEqual(await dialog.locator("li[data-widget-id]").evaluateAll((rows) => rows.map((item) => item.dataset.widgetId)), [
      "daily-briefing",
      "calendar-booking",
      "reply-assistant",
      "faq-resolved",
      "website-tool",
      "deal-activity",
    ]);
    await dialog.getByRole("button", { name: "FAQ-løste e-mails: Synlig" }).click();
    await screenshot(page, "dashboard-customise-da-light");
    await dialog.getByRole("button", { name: "Gem ændringer" }).click();
    await dialog.waitFor({ state: "detached" });
    const customised = ["daily-briefing", "calendar-booking", "reply-assistant", "deal-activity"];
    assert.deepEqual(await shownWidgets(page), customised);
    await page.reload();
    await page.locator("[data-widget=reply-assistant]").waitFor();
    assert.deepEqual(await shownWidgets(page), customised);
    assert.equal(await page.getByRole("region", { name: "Vidensbase" }).count(), 0);

    // Two waiting mails get a draft each; the first is sent from the review dialog.
    const assistant = page.getByRole("region", { name: "Svarassistent" });
    const cards = assistant.locator("li[data-email-id]");
    await cards.nth(1).waitFor();
    const chosen = await cards.evaluateAll((items) => items.slice(0, 2).map((item) => item.dataset.emailId));
    for (const index of [0, 1]) await cards.nth(index).locator("button[aria-pressed]").first().click();
    await assistant.getByRole("button", { name: "Generer 2 kladder" }).click();
    const review = page.getByRole("dialog", { name: "Gennemgå kladder" });
    await review.getByTestId("review-position").filter({ hasText: "1 af 2" }).waitFor({ timeout: 30_000 });
    const first = await api(`/emails/${chosen[0]}`);
    await review.getByText(first.subject, { exact: true }).first().waitFor();
    await screenshot(page, "dashboard-review-da-light");
    await review.getByRole("button", { name: "Send", exact: true }).click();
    await review.getByTestId("review-position").filter({ hasText: "2 af 2" }).waitFor();
    await until(async () => (await api("/emails?page=1&limit=50&folder=sent")).some((email) => email.subject.endsWith(first.subject)), {
      limitMs: 10_000,
      what: "the reply is in Sent",
    });

    // Closing the review marks both handled: they leave the assistant's list.
    await page.keyboard.press("Escape");
    await review.waitFor({ state: "detached" });
    await until(async () => (await cards.evaluateAll((items) => items.map((item) => item.dataset.emailId))).every((id) => !chosen.includes(id)), {
      limitMs: 10_000,
      what: "the reviewed mails leave the reply assistant",
    });
    const handled = await api("/morning-ready/handled?action_type=handled&since_hours=168");
    assert.ok(chosen.every((id) => handled.email_ids.includes(id)), "both mails are marked handled");
  });
});
