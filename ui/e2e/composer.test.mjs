// The reply composer in a real browser against a fresh service: the user learns a writing style
// from their Sent mail, opens a customer's message, gets an automatic reply in that style,
// regenerates one paragraph (streamed), refines another, steps back and forth, attaches a file
// and sends; the reply then shows in the conversation and the list.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { serviceClient, syncDemoMailbox, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

let harness;
let api;
let session;

/** The paragraphs of the shown draft, in order. */
async function paragraphs(page) {
  return page.locator('ol[aria-label="AI-genereret forslag"] > li > button[aria-pressed]').allTextContents();
}

describe("the reply composer", { skip }, () => {
  before(async () => {
    harness = await startHarness({ service: true });
    session = await harness.signUp();
    api = serviceClient(harness.apiBase, session);
    await syncDemoMailbox(harness, session);
    await api("/auth/profile", { method: "PATCH", body: { language: "da" } });
    // Replies in Danish whatever the picked message's language, so the style's own formulas show.
    await api("/user/reply-language", { method: "PATCH", body: { reply_language: "da" } });
  });

  after(async () => {
    await harness?.stop();
  });

  it("writes, steers and sends a reply in the style learned from the user's own mail", async () => {
    const page = await harness.newPage({ signedIn: session, language: "da", theme: "light" });

    // A writing style learned from the Sent folder, chosen as the user's own.
    await page.goto(harness.url("/tone-profiles"));
    await page.getByRole("heading", { name: "Standard-skrivestile" }).waitFor();
    await page.getByRole("button", { name: "Opret ny" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByPlaceholder("F.eks. Professionel tone").fill("Min stil");
    await dialog.getByRole("checkbox", { name: "Vælg som din skrivestil" }).check();
    await dialog.getByRole("button", { name: "Opret & generér" }).click();
    await page.waitForURL(/\/tone-profiles\/[^/]+$/, { timeout: 60_000 });
    const styleId = decodeURIComponent(new URL(page.url()).pathname.split("/").pop());
    const style = await api(`/tone-profiles/${encodeURIComponent(styleId)}`);
    assert.equal(style.name, "Min stil");
    await page.getByRole("heading", { name: "Min stil" }).waitFor();
    await screenshot(page, "composer-journey-style-da-light");

    // A customer's question, outside any conversation.
    const rows = await api("/emails?page=1&limit=50&exclude_labels=Marketing,Newsletter,Spam,Phishing&folder=inbox&include_snippet=true");
    const message = rows.find((email) => (email.thread_count ?? 1) === 1 && !email.is_replied && email.from_email);
    assert.ok(message, "an unanswered message outside any conversation");
    await page.goto(harness.url(`/inbox/${message.id}`));
    await page.getByRole("button", { name: "AI Auto" }).first().click();
    await page.getByRole("button", { name: "Skrivestil: Min stil" }).waitFor();
    await until(async () => (await paragraphs(page)).length >= 2, { limitMs: 20_000, what: "the automatic reply" });
    const draft = (await paragraphs(page)).join("\n\n");
    const signature = (style.email_signature ?? "").trim().split("\n")[0];
    const closing = (style.preferred_closing ?? "").trim();
    assert.ok(signature || closing, "the learned style has a closing or a signature");
    if (signature) assert.ok(draft.includes(signature), `the reply carries the style's signature "${signature}":\n${draft}`);
    if (closing) assert.ok(draft.includes(closing), `the reply closes as the user does ("${closing}"):\n${draft}`);

    // One paragraph written again, streamed token by token.
    const before = await paragraphs(page);
    await page.locator('ol[aria-label="AI-genereret forslag"] > li > button[aria-pressed]').nth(1).click();
    await screenshot(page, "composer-journey-selected-da-light");
    const [stream] = await Promise.all([
      page.waitForResponse((response) => response.url().includes("/regenerate-section-stream")),
      page.locator('ol[aria-label="AI-genereret forslag"]').getByRole("button", { name: "Generér igen", exact: true }).click(),
    ]);
    assert.match(stream.headers()["content-type"] ?? "", /text\/event-stream/);
    // The browser may hand over a streamed body it has already consumed, so the same request
    // is asked again here to read its tokens.
    const streamRequest = stream.request();
    const sentHeaders = Object.fromEntries(
      Object.entries(await streamRequest.allHeaders()).filter(([name]) => ["authorization", "content-type"].includes(name) || name.startsWith("x-")),
    );
    const replay = await fetch(stream.url(), { method: streamRequest.method(), headers: sentHeaders, body: streamRequest.postData() });
    const events = (await replay.text()).split("\n").filter((line) => line.startsWith("data: "));
    assert.ok(events.length > 2, "the paragraph came as several tokens");
    assert.equal(events.at(-1), "data: [DONE]");
    await until(async () => (await paragraphs(page))[1] !== before[1], { limitMs: 10_000, what: "the regenerated paragraph" });
    const regenerated = await paragraphs(page);
    assert.equal(regenerated.length, before.length, "a regenerated paragraph stays one paragraph");

    // Another paragraph made shorter.
    await page.locator('ol[aria-label="AI-genereret forslag"] > li > button[aria-pressed]').nth(1).click();
    await page.getByRole("button", { name: "Justér", exact: true }).click();
    await page.getByPlaceholder("Beskriv hvordan afsnittet skal ændres...").fill("kortere");
    await screenshot(page, "composer-journey-refine-da-light");
    await page.getByPlaceholder("Beskriv hvordan afsnittet skal ændres...").press("Enter");
    await until(async () => (await paragraphs(page))[1] !== regenerated[1], { limitMs: 10_000, what: "the refined paragraph" });
    const refined = await paragraphs(page);
    assert.ok(refined[1].length < regenerated[1].length || refined[1].startsWith("["), `"kortere" shortens the paragraph or says why not:\n${refined[1]}`);

    // Back and forth through the history.
    await page.keyboard.press("Control+z");
    assert.deepEqual(await paragraphs(page), regenerated);
    await page.keyboard.press("Control+z");
    assert.deepEqual(await paragraphs(page), before);
    await page.keyboard.press("Control+Shift+Z");
    await page.keyboard.press("Control+Shift+Z");
    assert.deepEqual(await paragraphs(page), refined);

    // A file goes along.
    await page.getByTestId("composer-file-input").setInputFiles({ name: "tilbud.txt", mimeType: "text/plain", buffer: Buffer.from("Tilbud: tre vinduer, 9.000 kr.\n") });
    const chip = page.getByRole("list", { name: "Vedhæftninger" }).getByRole("listitem");
    await chip.getByRole("button", { name: "Fjern tilbud.txt" }).waitFor();
    await screenshot(page, "composer-journey-ready-da-light");

    // Sent: the pane returns to reading, the conversation shows the reply and the list says so.
    await page.getByRole("button", { name: "Send", exact: true }).click();
    await page.getByRole("region", { name: "Svarforslag" }).waitFor({ timeout: 15_000 });
    await until(async () => (await api(`/emails/${message.id}/thread`)).messages?.some((entry) => entry.direction === "outgoing"), {
      limitMs: 10_000,
      what: "the reply in the conversation",
    });
    const sent = (await api(`/emails/${message.id}/thread`)).messages.find((entry) => entry.direction === "outgoing");
    assert.ok((sent.body ?? sent.body_text ?? "").includes(refined[1].split("\n")[0]), "the sent reply is the text on screen");
    await page.getByText("Du", { exact: true }).first().waitFor({ timeout: 15_000 });
    const row = page.locator('[role="option"][data-email-id]').filter({ hasText: message.subject || "(Intet emne)" }).first();
    await row.getByText("Sendt", { exact: true }).waitFor({ timeout: 15_000 });
    const stored = await api(`/emails/${message.id}`);
    assert.equal(stored.is_replied, true);
    assert.equal(stored.has_draft, false);
    await screenshot(page, "composer-journey-sent-da-light");
    await page.context().close();
  });
});
