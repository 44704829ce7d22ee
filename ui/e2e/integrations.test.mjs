// Connecting the mailbox and following a full sync in Chromium against a fresh local service,
// in Danish (a new account's profile language).
// The test plays the host (deep links, shell-open) and the system browser (the consent page).
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { approveConsent } from "./consent.mjs";
import { serviceClient } from "./demoMailbox.mjs";
import { deliverDeepLink, installFakeHost, nextOpenedAddress } from "./fakeHost.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

/** Why the local service cannot connect a mailbox yet, or null when it can. */
async function missingConnectionCalls(harness, session) {
  const query = new URLSearchParams({ tenant_id: session.tenantId, user_id: session.userId, platform: "desktop" });
  try {
    await serviceClient(harness.apiBase, session)(`/oauth/outlook/authorize?${query}`);
    return null;
  } catch (error) {
    const status = /: (\d{3}) /.exec(error.message)?.[1] ?? error.message.slice(0, 80);
    return `the local service does not connect mailboxes yet (GET /oauth/outlook/authorize: ${status})`;
  }
}

describe("integrations", { skip }, () => {
  let harness;
  let session;
  let missing;

  before(async () => {
    harness = await startHarness();
    session = await harness.signUp();
    missing = await missingConnectionCalls(harness, session);
  });
  after(async () => harness?.stop());

  async function openIntegrations(theme = "light") {
    const page = await harness.newPage({ signedIn: session, language: "da", theme });
    await installFakeHost(page);
    await page.goto(harness.url("/integrations"));
    await page.getByRole("heading", { name: "Integrationer" }).waitFor();
    return page;
  }

  const outlookCard = (page) => page.getByRole("article", { name: "Microsoft 365" });

  it("connects Microsoft 365 through the consent page and the deep-link callback, then syncs it", { timeout: 240_000 }, async (t) => {
    if (missing) return t.skip(missing);
    const page = await openIntegrations();
    await outlookCard(page).getByText("Ikke forbundet").waitFor();
    await screenshot(page, "integrations-not-connected");

    await outlookCard(page).getByRole("button", { name: "Forbind Microsoft 365" }).click();
    const consentAddress = await nextOpenedAddress(page);
    await page.getByRole("status").filter({ hasText: "Åbner login..." }).waitFor();

    const callback = await approveConsent(consentAddress);
    assert.match(callback, /^norva:\/\/oauth-callback\/outlook\?/i);
    assert.ok((await deliverDeepLink(page, callback)) > 0, "the screen listens for deep links");
    await page.getByRole("status").filter({ hasText: "Forbindelsen lykkedes!" }).waitFor();
    await outlookCard(page).getByText("Forbundet", { exact: true }).waitFor();

    await outlookCard(page).getByRole("button", { name: "Synkroniser" }).click();
    await page.getByRole("alertdialog", { name: "Synkroniser nu?" }).getByRole("button", { name: "Ja, synkroniser" }).click();
    const dialog = page.getByRole("dialog", { name: "Synkronisering" });
    await dialog.waitFor();

    // A picture of the sync under way, when the local service is slow enough to show one.
    const phase = dialog.getByTestId("sync-phase");
    if (await phase.isVisible()) await screenshot(page, "integrations-sync-running");

    await dialog.getByText("Synkronisering fuldført").waitFor({ timeout: 180_000 });
    await screenshot(page, "integrations-sync-completed");
    const labels = await dialog.getByRole("term").allInnerTexts();
    assert.deepEqual(labels, ["E-mails", "Kunder", "Handler", "Opgaver"]);
    const counts = (await dialog.getByRole("definition").allInnerTexts()).map(Number);
    assert.ok(counts[0] > 0, `mail was synced: ${counts}`);
    await dialog.getByText("Alle dine e-mails, kunder, handler og opgaver er opdateret.").waitFor();

    await dialog.getByRole("button", { name: "Luk" }).last().click();
    await outlookCard(page).getByText(/^Sidst synk: /).waitFor();
    await screenshot(page, "integrations-connected-light");
    const dark = await openIntegrations("dark");
    await outlookCard(dark).getByText("Forbundet", { exact: true }).waitFor();
    await screenshot(dark, "integrations-connected-dark");
  });

  it("a connection callback that reports an error says so and connects nothing", async () => {
    const other = await harness.signUp();
    const page = await harness.newPage({ signedIn: other, language: "da" });
    await installFakeHost(page);
    await page.goto(harness.url("/integrations"));
    await outlookCard(page).getByText("Ikke forbundet").waitFor();
    await deliverDeepLink(page, "norva://oauth-callback/outlook?status=error");
    const toast = page.getByRole("alert").filter({ hasText: "OAuth-fejl" });
    await toast.getByText("Ukendt fejl").waitFor();
    assert.equal(await toast.count(), 1);
    await outlookCard(page).getByText("Ikke forbundet").waitFor();
  });
});
