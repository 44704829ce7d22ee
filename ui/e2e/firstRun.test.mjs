// A first run as `make run` starts it: the demo user signs in and finds the demo mailbox
// connected and synced, then brings in a mail file of their own through the integrations screen.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { demoAccount } from "../../scripts/test-service.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

/** A message written for this test, dated now so it is the newest in the inbox. */
function ownMessage(subject) {
  return [
    "From: =?UTF-8?Q?Bj=C3=B8rn_Kj=C3=A6r?= <bjorn@kunde-eksempel.dk>",
    "To: demo@norva.ai",
    `Subject: ${subject}`,
    `Date: ${new Date().toUTCString()}`,
    `Message-ID: <first-run-${Date.now()}@kunde-eksempel.dk>`,
    "MIME-Version: 1.0",
    "Content-Type: text/plain; charset=iso-8859-1",
    "Content-Transfer-Encoding: quoted-printable",
    "",
    "Hej,",
    "",
    "Kan vi flytte m=F8det om hjemmesiden til torsdag kl. 10?",
    "",
    "Venlig hilsen",
    "Bj=F8rn",
    "",
  ].join("\r\n");
}

describe("first run with the demo account", { skip }, () => {
  let harness;

  before(async () => {
    harness = await startHarness({ demo: true });
  });
  after(async () => harness?.stop());

  const emailRows = (page) => page.locator('[role="listbox"][aria-label="Emails"] [role="option"]');

  it("signs in to a connected, synced mailbox and imports an .eml into it", { timeout: 120_000 }, async () => {
    const page = await harness.newPage({ language: "da", theme: "light" });
    await page.goto(harness.url("/login"));
    await page.getByRole("button", { name: "Log ind med adgangskode" }).click();
    await page.getByLabel(/^(Email|E-mail)$/).fill(demoAccount.email);
    await page.getByLabel(/^(Password|Adgangskode)$/, { exact: true }).fill(demoAccount.password);
    await page.getByRole("button", { name: /^(Log ind|Sign in)$/ }).click();
    await page.waitForURL(/\/dashboard$/);

    await page.getByRole("link", { name: /Indbakke/ }).first().click();
    await emailRows(page).first().waitFor({ timeout: 20_000 });
    assert.ok((await emailRows(page).count()) >= 10, "the first inbox page is full of demo mail");
    assert.equal(await page.getByText("Email-integration påkrævet").count(), 0);
    await screenshot(page, "first-run-inbox-da-light");

    await page.goto(harness.url("/integrations"));
    const outlook = page.getByRole("article", { name: "Microsoft 365" });
    await outlook.getByText("Forbundet", { exact: true }).waitFor();
    await outlook.getByText(demoAccount.email).waitFor();

    await page.getByRole("button", { name: "Importér mail fra en fil" }).click();
    const dialog = page.getByRole("dialog", { name: "Importér mail fra en fil" });
    await dialog.waitFor();
    await screenshot(page, "mail-import-dialog-da-light");
    const subject = `Flytning af møde ${Date.now()}`;
    await dialog.getByLabel("Vælg fil").setInputFiles({
      name: "../../etc/passwd.eml",  // a hostile name is only shown, never used as a path
      mimeType: "message/rfc822",
      buffer: Buffer.from(ownMessage(subject), "latin1"),
    });
    await dialog.getByText("Import fuldført").waitFor({ timeout: 30_000 });
    await screenshot(page, "mail-import-completed-da-light");
    const labels = await dialog.getByRole("term").allInnerTexts();
    const counts = (await dialog.getByRole("definition").allInnerTexts()).map(Number);
    assert.deepEqual(Object.fromEntries(labels.map((label, index) => [label, counts[index]])), {
      "Nye e-mails": 1,
      "Fandtes allerede": 0,
      "Kunne ikke læses": 0,
    });
    await dialog.getByText("passwd.eml").waitFor();

    await dialog.getByRole("button", { name: "Luk" }).last().click();
    await page.getByRole("link", { name: /Indbakke/ }).first().click();
    const imported = emailRows(page).filter({ hasText: subject });
    await imported.waitFor({ timeout: 20_000 });
    await imported.getByText("Bjørn Kjær", { exact: true }).waitFor();
    await screenshot(page, "first-run-inbox-imported-da-light");
  });

  it("shows the import card and dialog in dark (in the profile's language)", async () => {
    const login = await fetch(`${harness.apiBase}/auth/login`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email: demoAccount.email, password: demoAccount.password }),
    });
    assert.equal(login.status, 200);
    const answer = await login.json();
    const session = { token: answer.token, refreshToken: answer.refresh_token, tenantId: answer.tenant_id, userId: answer.user_id };
    const page = await harness.newPage({ signedIn: session, language: "en", theme: "dark" });
    await page.goto(harness.url("/integrations"));
    const title = /^(Import mail from a file|Importér mail fra en fil)$/;
    await page.getByRole("button", { name: title }).click();
    await page.getByRole("dialog", { name: title }).getByText(/^(Choose file|Vælg fil)$/).waitFor();
    await screenshot(page, "mail-import-dialog-dark");
  });
});
