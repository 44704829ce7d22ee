// The deal panel and the customer screen with the demo account: a deal opened from the board
// shows its analysis and a signal that leads to its mail; a CSV of contacts with Danish letters
// (Windows-1252, as Danish spreadsheets save it) is imported and listed.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { demoAccount } from "../../scripts/test-service.mjs";
import { serviceClient, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

let harness;
let session;
let api;

async function signInAsDemo(apiBase) {
  const response = await fetch(`${apiBase}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: demoAccount.email, password: demoAccount.password }),
  });
  assert.ok(response.ok, `demo sign-in: ${response.status}`);
  const answer = await response.json();
  return { email: demoAccount.email, token: answer.token, refreshToken: answer.refresh_token ?? null, tenantId: answer.tenant_id, userId: answer.user_id };
}

/** Windows-1252 bytes of a semicolon CSV, as Excel on a Danish machine saves it. */
function danishSpreadsheet(rows) {
  const text = ["Navn;E-mail;Firma;Telefon", ...rows.map((row) => row.join(";"))].join("\r\n") + "\r\n";
  return Buffer.from(text, "latin1");
}

describe("deal panel and customers", { skip }, () => {
  before(async () => {
    harness = await startHarness({ demo: true });
    session = await signInAsDemo(harness.apiBase);
    api = serviceClient(harness.apiBase, session);
    await api("/auth/preferences", { method: "PATCH", body: { app_mode: "full" } });
  });

  after(async () => {
    await harness?.stop();
  });

  it("opens a deal from the board, shows its analysis and a signal, and jumps to the signal's mail", { timeout: 120_000 }, async () => {
    // A demo deal whose mail carries a signal strong enough to show.
    let chosen;
    for (const deal of await api("/deals")) {
      const signals = (await api(`/deals/${deal.id}/signals?limit=10`)).filter((signal) => signal.signal_strength >= 0.4 && signal.email_id);
      if (signals.length > 0 && !["afsluttet", "tabt"].includes(deal.stage)) {
        chosen = { deal, signal: signals[0] };
        break;
      }
    }
    assert.ok(chosen, "a demo deal has a signal from its mail");

    for (const [language, theme] of [["da", "light"], ["en", "dark"], ["en", "light"], ["da", "dark"]]) {
      // The account's own language wins over the page's.
      await api("/auth/profile", { method: "PATCH", body: { language } });
      const page = await harness.newPage({ signedIn: session, language, theme });
      await page.goto(harness.url("/deals"));
      await page.locator("[data-deal-id]").filter({ hasText: chosen.deal.title }).first().click();
      const panel = page.getByRole("dialog");
      await panel.getByLabel(/^(Deal-titel\.\.\.|Deal title\.\.\.)$/).waitFor();
      assert.equal(await panel.getByLabel(/^(Deal-titel\.\.\.|Deal title\.\.\.)$/).inputValue(), chosen.deal.title);
      await panel.getByRole("heading", { name: /^(AI-analyse|AI Analysis)$/ }).waitFor();
      await panel.getByText(/^(Hvad påvirker scoren|What moves the score)$/).waitFor();
      await panel.getByText(/^(Seneste signaler|Recent signals)$/).waitFor();
      await panel.getByText(/^(Korrespondance|Correspondence)$/).waitFor();
      await screenshot(page, `deal-panel-${language}-${theme}`);
      await panel.getByRole("heading", { name: /^(AI-analyse|AI Analysis)$/ }).scrollIntoViewIfNeeded();
      await screenshot(page, `deal-panel-analysis-${language}-${theme}`);
      if (language === "da" && theme === "light") {
        // The refresh asks the service again; the analysis and its signals come back.
        await panel.getByRole("button", { name: "Opdater analyse" }).click();
        await panel.getByText("Seneste signaler").waitFor();
        await panel.getByRole("button", { name: /Åbn mailen/ }).first().click();
        await page.waitForURL(new RegExp(`/inbox/${chosen.signal.email_id}$`));
        const email = await api(`/emails/${chosen.signal.email_id}`);
        await page.getByRole("heading", { name: email.subject }).first().waitFor({ timeout: 15_000 });
      }
      await page.context().close();
    }
  });

  it("imports a Danish CSV of contacts and lists them with their letters", { timeout: 120_000 }, async () => {
    const page = await harness.newPage({ signedIn: session, language: "da", theme: "light" });
    await page.goto(harness.url("/customers"));
    await page.getByRole("heading", { name: "Kunder" }).waitFor();
    await page.getByRole("list", { name: "Kunder" }).getByRole("listitem").first().waitFor();
    const before = (await api("/customers")).length;

    await page.getByRole("button", { name: "Importer" }).click();
    const dialog = page.getByRole("dialog", { name: "Importer kontakter" });
    await dialog.getByLabel("Vælg CSV fil").setInputFiles({
      name: "kunder.csv",
      mimeType: "text/csv",
      buffer: danishSpreadsheet([
        ["Søren Ærbø", "soren@blaabaer.dk", "Blåbær ApS", "+45 11 22 33 44"],
        ["Åse Øster", "aase@blaabaer.dk", "Blåbær ApS", ""],
        ["Uden adresse", "", "", ""],
      ]),
    });
    await dialog.getByText("Valgt: kunder.csv").waitFor();
    await screenshot(page, "customers-import-da-light");
    await dialog.getByRole("button", { name: "Start import" }).click();
    await dialog.waitFor({ state: "detached" });
    await until(async () => (await api("/customers")).length === before + 2, { limitMs: 20_000, what: "two contacts imported" });

    await page.reload();
    await page.getByLabel("Søg kontakter... (⌘F)").fill("blaabaer");
    const list = page.getByRole("list", { name: "Kunder" });
    await list.getByText("Søren Ærbø").waitFor();
    await list.getByText("Åse Øster").waitFor();
    await page.getByRole("button", { name: /^Blåbær ApS\s*2$/ }).waitFor();
    await list.getByText("Søren Ærbø").click();
    await page.getByRole("article", { name: "Søren Ærbø" }).waitFor();
    await screenshot(page, "customers-detail-da-light");

    for (const [language, theme] of [["en", "dark"], ["en", "light"], ["da", "dark"]]) {
      await api("/auth/profile", { method: "PATCH", body: { language } });
      const other = await harness.newPage({ signedIn: session, language, theme });
      await other.goto(harness.url("/customers"));
      await other.getByRole("list", { name: "Kunder" }).getByRole("listitem").first().click();
      await other.getByRole("article").waitFor();
      await screenshot(other, `customers-detail-${language}-${theme}`);
      await other.getByRole("tab", { name: "Virksomheder" }).click();
      await other.getByRole("list", { name: "Virksomheder" }).getByRole("listitem").first().click();
      await other.getByRole("article").waitFor();
      await screenshot(other, `customers-companies-${language}-${theme}`);
      await other.context().close();
    }
    await page.context().close();
  });
});
