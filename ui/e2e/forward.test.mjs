// Forwarding a synced demo message with a copy: the checks, the sent mail and the Sent folder.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { serviceClient, syncDemoMailbox, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

let harness;
let api;
let session;

async function openPage(language, theme) {
  await api("/auth/profile", { method: "PATCH", body: { language } });
  await api("/auth/preferences", { method: "PATCH", body: { theme_preference: theme } });
  return harness.newPage({ signedIn: session, language, theme });
}

const inboxRows = () => api("/emails?page=1&limit=50&exclude_labels=Marketing,Newsletter,Spam,Phishing&folder=inbox");

describe("forwarding", { skip }, () => {
  before(async () => {
    harness = await startHarness({ service: true });
    session = await harness.signUp();
    api = serviceClient(harness.apiBase, session);
    await syncDemoMailbox(harness, session);
  });

  after(async () => {
    await harness?.stop();
  });

  it("forwards a message from the context menu with a copy and shows it in Sent", async () => {
    const target = (await inboxRows()).find((email) => email.subject && !/^(fwd?|vs):/i.test(email.subject));
    assert.ok(target, "an inbox message with a subject");

    // Danish, dark: the action bar opens the panel and Escape in the message box closes it.
    let page = await openPage("da", "dark");
    // Wide enough that the bar keeps Reply and Forward beside every reply suggestion.
    await page.setViewportSize({ width: 1800, height: 800 });
    await page.goto(harness.url(`/inbox/${target.id}`));
    await page.getByText("Svarforslag").waitFor();
    await page.getByRole("button", { name: "Videresend", exact: true }).click();
    const daPanel = page.getByRole("region", { name: "Videresend" });
    await daPanel.getByText(`Vs: ${target.subject}`).waitFor();
    await daPanel.getByText("Oprindelig besked").waitFor();
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute("placeholder")), "Indtast modtagerens email");
    await screenshot(page, "forward-panel-da-dark");
    await daPanel.getByLabel("Tilføj besked (valgfri)").fill("Kig lige her");
    await daPanel.getByLabel("Tilføj besked (valgfri)").press("Escape");
    await daPanel.waitFor({ state: "detached" });
    // The inbox kept its selection: the panel took the key first.
    await page.getByRole("heading", { level: 2, name: target.subject }).waitFor();
    await page.context().close();

    // English, light: the list's context menu opens the row with the panel open.
    page = await openPage("en", "light");
    await page.goto(harness.url("/inbox"));
    await page.locator(`[role="option"][data-email-id="${target.id}"]`).click({ button: "right" });
    await page.getByRole("menuitem", { name: "Forward" }).click();
    const panel = page.getByRole("region", { name: "Forward" });
    await panel.getByText(`Fwd: ${target.subject}`).waitFor();

    await panel.getByLabel("To").fill("anna@firma.dk, bo@firma.dk");
    await panel.getByRole("button", { name: "Send", exact: true }).click();
    await panel.getByText("Enter a valid email").waitFor();
    await panel.getByLabel("To").fill("anna@firma.dk");
    assert.equal(await panel.getByText("Enter a valid email").count(), 0, "editing clears the error");
    await panel.getByRole("button", { name: "Add CC" }).click();
    await panel.getByLabel("CC", { exact: true }).fill("bo@firma.dk");
    await panel.getByLabel("Add message (optional)").fill("See below, Anna.");
    await screenshot(page, "forward-panel-en-light");
    await page.keyboard.press("Control+Enter");
    await page.getByText("Email was forwarded").waitFor();
    await page.getByText("Forwarded", { exact: true }).waitFor();
    await panel.waitFor({ state: "detached" });

    const sentFolder = () => api("/emails?page=1&limit=50&folder=sent");
    let forwarded;
    await until(async () => (forwarded = (await sentFolder()).find((email) => email.subject === `Fwd: ${target.subject}`)), {
      limitMs: 5_000,
      what: "the forward is in Sent",
    });
    const stored = await api(`/emails/${forwarded.id}`);
    const body = stored.body ?? stored.body_text ?? "";
    assert.match(body, /^See below, Anna\.\n\n\n---------- Original message ----------\nFrom: /);
    assert.match(JSON.stringify(stored), /bo@firma\.dk/, "the copy recipient is on the sent mail");

    await page.getByRole("button", { name: "Folders" }).click();
    await page.getByRole("button", { name: /^Sent/ }).click();
    await page.locator(`[role="option"][data-email-id="${forwarded.id}"]`).waitFor();
    await page.context().close();
  });
});
