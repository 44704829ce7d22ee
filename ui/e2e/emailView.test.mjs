// The open e-mail in a real browser against a synced demo mailbox: a hostile message that must
// neither run nor reach its sender's servers, a conversation, a reply context and a download.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { serviceClient, syncDemoMailbox, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;
// One transparent pixel.
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=", "base64");

let harness;
let api;
let session;
let remote;
const remoteRequests = [];

/** A second loopback origin standing in for a sender's servers: it counts what it is asked for. */
function startRemoteOrigin() {
  return new Promise((resolve) => {
    const server = createServer((request, response) => {
      remoteRequests.push(request.url);
      response.writeHead(200, { "Content-Type": request.url.endsWith(".png") ? "image/png" : "text/plain" });
      response.end(request.url.endsWith(".png") ? PNG : "remote");
    });
    server.listen(0, "127.0.0.1", () => resolve({ origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() }));
  });
}

function hostileNewsletter(origin) {
  return `
<meta http-equiv="refresh" content="0;url=${origin}/refresh">
<base href="${origin}/base/">
<link rel="stylesheet" href="${origin}/style.css">
<style>@import url(${origin}/import.css); .hero { background-image: url(${origin}/hero-bg.png); }</style>
<div class="hero" style="padding:16px;background:#ffffff">
  <img src="${origin}/logo.png" alt="Bageriet" width="120" height="40" onerror="window.top.__pwned = 'onerror'">
  <h1 style="color:#111111">Ugens tilbud fra Bageriet</h1>
  <p style="color:#222222">Friskbagt rugbrød til halv pris hele weekenden.</p>
  <p><a href="https://bageriet.example/tilbud">Se alle tilbud</a> · <a href="javascript:window.top.__pwned='link'">Afmeld</a></p>
  <table background="${origin}/table-bg.png"><tr><td>Åbent 7-17</td></tr></table>
  <img srcset="${origin}/srcset.png 2x">
  <img src="${origin}/track.png" width="1" height="1">
</div>
<script>window.top.__pwned = 'script'; fetch('${origin}/script');</script>
<svg><script>window.top.__pwned = 'svg'</script><image href="${origin}/svg-image.png"/></svg>
<iframe src="${origin}/frame"></iframe>
<form action="${origin}/form"><input name="password"><button>Send</button></form>
<video poster="${origin}/poster.png"></video>`;
}

function setBody(id, html) {
  // The service has no call that writes a body; the test plays the mailbox sync.
  execFileSync("sqlite3", [harness.databasePath, `UPDATE emails SET body_html = '${html.replaceAll("'", "''")}' WHERE id = '${id}';`]);
}

/** A page in this language and theme; the account's stored choices win over the page's, so both are set. */
async function openPage(language, theme) {
  await api("/auth/profile", { method: "PATCH", body: { language } });
  await api("/auth/preferences", { method: "PATCH", body: { theme_preference: theme } });
  return harness.newPage({ signedIn: session, language, theme });
}

async function inboxRows() {
  return api("/emails?page=1&limit=50&exclude_labels=Marketing,Newsletter,Spam,Phishing&folder=inbox&include_snippet=true");
}

describe("the email view", { skip }, () => {
  before(async () => {
    harness = await startHarness({ service: true });
    session = await harness.signUp();
    api = serviceClient(harness.apiBase, session);
    remote = await startRemoteOrigin();
    await syncDemoMailbox(harness, session);
  });

  after(async () => {
    remote?.close();
    await harness?.stop();
  });

  it("shows a hostile message without running it or fetching anything remote until Show images", async () => {
    const target = (await inboxRows()).find((email) => (email.thread_count ?? 1) === 1);
    assert.ok(target, "an inbox message outside any conversation");
    setBody(target.id, hostileNewsletter(remote.origin));

    const page = await openPage("da", "light");
    const requested = [];
    page.on("request", (request) => requested.push(request.url()));
    page.on("dialog", (dialog) => assert.fail(`a dialog opened: ${dialog.message()}`));
    await page.goto(harness.url(`/inbox/${target.id}`));
    const frame = page.frameLocator('iframe[title="Emailens indhold"]');
    await frame.getByText("Ugens tilbud fra Bageriet").waitFor();
    await page.getByText("Eksternt indhold blokeret").waitFor();
    // Time for anything that would load or run.
    await page.waitForTimeout(1500);
    await screenshot(page, "email-view-blocked-da-light");

    assert.equal(await page.evaluate(() => window.__pwned), undefined, "no script ran");
    assert.deepEqual(remoteRequests, [], "the sender's server was never asked");
    const app = new URL(harness.url("/")).origin;
    const apiOrigin = new URL(harness.apiBase).origin;
    const foreign = requested.filter((url) => !url.startsWith(app) && !url.startsWith(apiOrigin) && !url.startsWith("data:") && !url.startsWith("about:"));
    assert.deepEqual(foreign, [], "no request left for another host");
    assert.equal(await frame.locator("script, iframe, form, input, svg").count(), 0);

    await frame.getByText("Afmeld").click();
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.__pwned), undefined, "the javascript: link did nothing");

    await page.getByRole("button", { name: "Vis billeder" }).click();
    await until(() => remoteRequests.includes("/logo.png"), { limitMs: 10_000, what: "the logo loads after Show images" });
    await frame.locator('img[alt="Bageriet"]').evaluate((image) => image.complete || new Promise((resolve) => (image.onload = resolve)));
    assert.ok(!remoteRequests.includes("/track.png"), "the tracking pixel stays unloaded");
    assert.ok(!remoteRequests.some((url) => /script|frame|form|refresh|style\.css|import\.css/.test(url)), `nothing but images: ${remoteRequests}`);
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    await page.context().close();
  });

  it("opens a conversation, moves between its messages and picks the one to answer", async () => {
    const rows = await inboxRows();
    const threaded = rows.find((email) => (email.thread_count ?? 1) >= 3);
    assert.ok(threaded, "the first page holds a conversation of three or more messages");
    const thread = (await api(`/emails/${threaded.id}/thread`)).messages;

    for (const [language, theme] of [["da", "light"], ["en", "dark"]]) {
      const page = await openPage(language, theme);
      await page.goto(harness.url(`/inbox/${threaded.id}`));
      const cards = page.locator("[data-thread-index]");
      await cards.first().waitFor();
      assert.equal(await cards.count(), thread.length);
      await page.getByText(`${thread.length} ${language === "da" ? "i tråden" : "in thread"}`).waitFor();
      await page.getByText("Nyeste").first().waitFor();

      const last = page.getByRole("button", { name: String(thread.length), exact: true });
      await last.click();
      assert.equal(await last.getAttribute("aria-current"), "true");
      await page.waitForTimeout(400);
      await screenshot(page, `email-view-thread-${language}-${theme}`);
      // A frame whose colour scheme differs from the app's gets an opaque white backdrop.
      const frameScheme = await page.frameLocator("iframe").first().locator("html").evaluate((root) => getComputedStyle(root).colorScheme);
      assert.equal(frameScheme, theme);

      // The oldest card becomes the reply context and offers a reply to it.
      await cards.last().locator('[role="button"]').first().click({ position: { x: 12, y: 12 } });
      await page.getByText("Valgt til svar").waitFor();
      await page.getByRole("button", { name: "Generer svar til denne besked", exact: true }).click();
      await page.getByText("Original besked").waitFor();
      await screenshot(page, `email-view-composer-note-${language}-${theme}`);
      await page.getByRole("button", { name: language === "da" ? "Luk" : "Close" }).click();
      await page.getByText(language === "da" ? "Svarforslag" : "Reply suggestions").waitFor();
      await page.context().close();
    }
  });

  it("downloads an attachment under its own name", async () => {
    const everything = await api("/emails?page=1&limit=100&folder=inbox");
    const withFile = everything.find((email) => email.has_attachments);
    assert.ok(withFile, "an inbox message with an attachment");
    const [attachment] = (await api(`/emails/${withFile.id}/attachments`)).attachments;

    const page = await openPage("en", "light");
    await page.goto(harness.url(`/inbox/${withFile.id}`));
    await page.getByText(withFile.subject || "(No subject)").first().waitFor();
    await screenshot(page, "email-view-attachment-en-light");
    await page.getByRole("button", { name: /Attachments/ }).click();
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: new RegExp(attachment.filename.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")) }).click()]);
    assert.equal(download.suggestedFilename(), attachment.filename);
    await page.getByText("File downloaded").waitFor();
    await page.context().close();
  });

  it("keeps a narrow pane usable, with labels as tooltips", async () => {
    const page = await openPage("en", "light");
    await page.setViewportSize({ width: 900, height: 760 });
    const threaded = (await inboxRows()).find((email) => (email.thread_count ?? 1) >= 2);
    await page.goto(harness.url(`/inbox/${threaded.id}`));
    await page.locator("[data-thread-index]").first().waitFor();
    await page.getByTitle("Add emails as context").waitFor();
    assert.equal(await page.getByRole("button", { name: "Context", exact: true }).getAttribute("title"), "Add emails as context");
    await screenshot(page, "email-view-narrow-en-light");
    await page.context().close();
  });
});
