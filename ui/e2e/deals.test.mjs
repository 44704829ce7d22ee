// The deal board in a real browser: a deal made through the dialog travels across the pipeline by
// mouse and by keyboard, a deal the assistant proposes from the demo mailbox is accepted in the
// mail view, and a deal update is dismissed under the board.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { serviceClient, syncDemoMailbox, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

let harness;
let session;
let api;

const column = (page, label) => page.getByRole("region", { name: label, exact: true });
const card = (page, title) => page.locator("[data-deal-id]").filter({ hasText: title });

async function dealNamed(title) {
  const deals = await api("/deals");
  return deals.find((deal) => deal.title === title);
}

/** Drags the card by its handle onto the column with the mouse, in small steps as a hand would. */
async function dragCard(page, title, columnLabel, { shoot } = {}) {
  const handle = card(page, title).getByRole("button", { name: /Træk for at flytte|Drag to move/ });
  // After a move the board reloads and the card is drawn anew: wait until it has a place again.
  let from = null;
  await until(async () => (from = await handle.boundingBox().catch(() => null)) !== null, { limitMs: 10_000, what: `the card "${title}"` });
  const to = await column(page, columnLabel).boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  const target = { x: to.x + to.width / 2, y: to.y + 120 };
  for (let step = 1; step <= 12; step += 1) {
    await page.mouse.move(from.x + ((target.x - from.x) * step) / 12, from.y + ((target.y - from.y) * step) / 12);
  }
  if (shoot) await screenshot(page, shoot);
  await page.mouse.up();
}

describe("deal board", { skip }, () => {
  before(async () => {
    harness = await startHarness({ service: true });
    session = await harness.signUp();
    api = serviceClient(harness.apiBase, session);
    // Deals belong to the full app mode.
    await api("/auth/preferences", { method: "PATCH", body: { app_mode: "full" } });
  });

  after(async () => {
    await harness?.stop();
  });

  it("creates a deal and moves it by mouse twice and by keyboard once", async () => {
    const page = await harness.newPage({ signedIn: session, language: "da", theme: "light" });
    await page.goto(harness.url("/deals"));
    await page.getByText("Deals fra dine emails vises her").waitFor();
    await screenshot(page, "deals-empty-da-light");

    await page.getByRole("button", { name: "Opret deal" }).first().click();
    const dialog = page.getByRole("dialog");
    await dialog.getByLabel("Titel *").fill("Webshop til Kirk Cykler");
    await dialog.getByLabel("Email *").fill("rasmus@kirkcykler.dk");
    await dialog.getByLabel("Navn").fill("Rasmus Kirk");
    await dialog.getByLabel("Værdi").fill("85.000");
    await dialog.getByRole("button", { name: "Opret deal" }).click();
    await card(page, "Webshop til Kirk Cykler").waitFor();
    assert.equal((await dealNamed("Webshop til Kirk Cykler")).stage, "kontakt");
    assert.match(await column(page, "Kontakt").textContent(), /Webshop til Kirk Cykler/);

    await dragCard(page, "Webshop til Kirk Cykler", "Forhandling", { shoot: "deals-dragging-da-light" });
    await until(async () => (await dealNamed("Webshop til Kirk Cykler")).stage === "forhandling", { limitMs: 10_000, what: "moved to negotiation" });
    await dragCard(page, "Webshop til Kirk Cykler", "Aftale");
    await until(async () => (await dealNamed("Webshop til Kirk Cykler")).stage === "aftale", { limitMs: 10_000, what: "moved to agreement" });
    // The stage and its probability are saved by two requests, one after the other.
    await until(async () => (await dealNamed("Webshop til Kirk Cykler")).probability === 80, { limitMs: 10_000, what: "a drag applies the stage's probability" });

    await card(page, "Webshop til Kirk Cykler").focus();
    await page.keyboard.press("Alt+ArrowRight");
    await until(async () => (await dealNamed("Webshop til Kirk Cykler")).stage === "betaling", { limitMs: 10_000, what: "moved to payment by keyboard" });
    await page.getByRole("status").filter({ hasText: "Webshop til Kirk Cykler flyttet til Betaling" }).waitFor();
    assert.match(await column(page, "Betaling").textContent(), /Webshop til Kirk Cykler/);
    await page.context().close();
  });

  it("accepts a deal the assistant proposes from the mailbox and dismisses a deal update", async () => {
    await syncDemoMailbox(harness, session);
    const before = (await api("/deals")).length;
    const emails = await api("/emails?page=1&limit=100&folder=inbox");
    const list = Array.isArray(emails) ? emails : (emails.emails ?? []);
    let proposal;
    for (const email of list) {
      const answer = await api(`/emails/${email.id}/suggested-deals`);
      if (answer.suggested_deals.length > 0) {
        proposal = { email, deal: answer.suggested_deals[0] };
        break;
      }
    }
    assert.ok(proposal, "an enquiry in the demo mailbox is proposed as a deal");

    const page = await harness.newPage({ signedIn: session, language: "en", theme: "dark" });
    await page.goto(harness.url(`/inbox/${proposal.email.id}`));
    // The service's stored language may win over the page's; the names are matched in both.
    const suggestion = page.getByRole("region", { name: /Suggested deal|Foreslået deal/ });
    await suggestion.waitFor();
    await screenshot(page, "deals-suggested-en-dark");
    await suggestion.getByRole("button", { name: /Create deal|Opret deal/ }).click();
    await page.waitForURL(/\/deals/);
    await until(async () => (await api("/deals")).length === before + 1, { limitMs: 10_000, what: "exactly one deal is created" });
    assert.ok(await dealNamed(proposal.deal.title));

    // The new deal's customer already wrote: the assistant proposes the next stage from that mail.
    // The page may still be finishing the new deal (its follow-up request), so ask until it shows.
    let updates;
    await until(async () => (updates = await api("/deals/notifications")).counts.total > 0, {
      limitMs: 10_000,
      what: "the pipeline has updates",
    });
    await page.goto(harness.url("/deals"));
    await page.getByRole("button", { name: /Deal Updates|Deal-opdateringer/ }).click();
    await page.locator("[data-testid=deal-update]").first().waitFor();
    await screenshot(page, "deals-updates-en-dark");
    await page.locator("[data-testid=deal-update]").first().getByRole("button", { name: /^(Dismiss|Afvis)$/ }).click();
    await until(async () => (await api("/deals/notifications")).counts.total === updates.counts.total - 1, {
      limitMs: 10_000,
      what: "the update is dismissed",
    });
    await page.context().close();
  });

  it("shows the board in both views, themes and languages", async () => {
    for (const [language, theme] of [["da", "light"], ["en", "dark"], ["en", "light"], ["da", "dark"]]) {
      const page = await harness.newPage({ signedIn: session, language, theme });
      await page.goto(harness.url("/deals"));
      await page.locator("[data-deal-id]").first().waitFor();
      await screenshot(page, `deals-full-${language}-${theme}`);
      await page.getByRole("button", { name: /^(Simpel|Simple)$/ }).click();
      await page.getByRole("region", { name: /^(I proces|In progress)$/ }).waitFor();
      await screenshot(page, `deals-simple-${language}-${theme}`);
      await page.getByRole("button", { name: /^(Avanceret|Advanced)$/ }).click();
      await page.context().close();
    }
  });
});
