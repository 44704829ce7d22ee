// Reviewing the drafts that wait in the inbox, in a real browser against a fresh service: the
// inbox offers the review, one draft gets a paragraph refined and is sent, one is skipped, one
// deleted, and the list's draft badges follow; the palette opens the same review.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { serviceClient, syncDemoMailbox, until } from "./demoMailbox.mjs";
import { screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;

let harness;
let api;
let session;
let edited;
let reviewPage;

const inboxRows = () => api("/emails?page=1&limit=50&exclude_labels=Marketing,Newsletter,Spam,Phishing&folder=inbox");
const draftBadge = (page, id, label) => page.locator(`[role="option"][data-email-id="${id}"]`).getByText(label, { exact: true });

async function openPage(language, theme) {
  await api("/auth/profile", { method: "PATCH", body: { language } });
  await api("/auth/preferences", { method: "PATCH", body: { theme_preference: theme } });
  const page = await harness.newPage({ signedIn: session, language, theme });
  await page.setViewportSize({ width: 1440, height: 900 });
  return page;
}

/** A stored draft for each message, written by the assistant; the first one used the FAQ tool. */
async function prepareDrafts(messages) {
  for (const [position, message] of messages.entries()) {
    const generated = await api(`/emails/${message.id}/generate-draft`, { method: "POST", body: { action: "reply", context: { reply_language: "en" } } });
    const text = `${generated.draft_text.trim()}\n\nPS: note ${position + 1}.`;
    await api(`/emails/${message.id}/create-draft`, {
      method: "POST",
      body: { reply_text: text, confidence_score: 0.85, faq_tool_used: position === 0 },
    });
  }
}

describe("reviewing ready drafts", { skip }, () => {
  before(async () => {
    harness = await startHarness({ service: true });
    session = await harness.signUp();
    api = serviceClient(harness.apiBase, session);
    await syncDemoMailbox(harness, session);
  });

  after(async () => {
    await harness?.stop();
  });

  it("edits, sends, skips and deletes drafts from the inbox and the badges follow", async () => {
    // Drafts the service may have prepared itself are cleared, so the journey knows its four.
    await api("/drafts/all", { method: "DELETE" });
    const candidates = (await inboxRows()).filter((email) => email.subject && !email.is_replied && (email.thread_count ?? 1) === 1);
    assert.ok(candidates.length >= 4, "four unanswered messages outside any conversation");
    const chosen = candidates.slice(0, 4);
    await prepareDrafts(chosen);
    // The review shows the newest e-mail first.
    const [first, second, third, fourth] = [...chosen].sort((a, b) => b.received_at.localeCompare(a.received_at));

    // Danish, dark: the header offers the review with its count; the palette opens it too.
    let page = await openPage("da", "dark");
    await page.goto(harness.url("/inbox"));
    await page.getByRole("button", { name: "Gennemgå kladder (4)" }).waitFor();
    await draftBadge(page, first.id, "Kladde").waitFor();
    await page.keyboard.press("Control+k");
    await page.getByRole("combobox").fill("kladder");
    await page.keyboard.press("Enter");
    let dialog = page.getByRole("dialog", { name: "Gennemgå kladder" });
    await dialog.getByTestId("review-position").filter({ hasText: "1 af 4" }).waitFor();
    await dialog.getByText("FAQ-skabeloner", { exact: true }).or(dialog.getByText("reply", { exact: true })).first().waitFor();
    await dialog.getByText("Prøv et andet svar").waitFor();
    await screenshot(page, "draft-review-da-dark");
    await dialog.getByRole("button", { name: "Send alle (4 tilbage)" }).click();
    await page.getByRole("alertdialog").getByTestId("send-all-count").filter({ hasText: "4 af 4" }).waitFor();
    await screenshot(page, "draft-review-send-all-da-dark");
    await page.getByRole("alertdialog").getByRole("button", { name: "Annuller" }).click();
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    await page.context().close();

    // English, light: the inbox button opens the review on the four drafts.
    page = await openPage("en", "light");
    await page.goto(harness.url("/inbox"));
    await page.getByRole("button", { name: "Review drafts (4)" }).click();
    dialog = page.getByRole("dialog", { name: "Review drafts" });
    await dialog.getByTestId("review-position").filter({ hasText: "1 of 4" }).waitFor();
    await dialog.getByText(first.subject, { exact: true }).first().waitFor();
    await dialog.getByText("FAQ Templates", { exact: true }).waitFor();
    await dialog.getByText("Try another reply").waitFor();

    // The first draft: its second paragraph (after the greeting) refined by instruction, streamed, then sent.
    const sections = dialog.locator('ol[aria-label="AI-generated suggestion"] > li > button[aria-pressed]');
    await sections.first().waitFor();
    const before = await sections.allTextContents();
    await sections.nth(1).click();
    await dialog.getByRole("button", { name: "Refine" }).click();
    await dialog.getByPlaceholder("Describe how to change this section...").fill("Add that we are also open on Saturdays");
    await dialog.getByPlaceholder("Describe how to change this section...").press("Enter");
    // The stream has ended when no paragraph is busy and the refined one reads differently.
    await until(async () => (await dialog.locator("ol li > button[disabled]").count()) === 0 && (await sections.nth(1).textContent()) !== before[1], {
      limitMs: 10_000,
      what: "the refined paragraph",
    });
    const after = await sections.allTextContents();
    assert.equal(after.length, before.length, "the refined paragraph stays one paragraph");
    assert.notEqual(after[1], before[1], "the paragraph was refined");
    assert.deepEqual([after[0], ...after.slice(2)], [before[0], ...before.slice(2)], "the other paragraphs are untouched");
    await screenshot(page, "draft-review-en-light");
    await dialog.getByRole("button", { name: "Send", exact: true }).click();

    // The second: skipped. The third: deleted after the question.
    await dialog.getByTestId("review-position").filter({ hasText: "2 of 4" }).waitFor();
    await dialog.getByRole("button", { name: "Send all (3 remaining)" }).waitFor();
    await dialog.getByRole("button", { name: "Skip" }).click();
    await dialog.getByTestId("review-position").filter({ hasText: "3 of 4" }).waitFor();
    await dialog.getByRole("button", { name: "Delete", exact: true }).click();
    await page.getByRole("alertdialog").getByText("Are you sure you want to delete this draft?").waitFor();
    await page.getByRole("alertdialog").getByRole("button", { name: "Delete", exact: true }).click();
    await dialog.getByTestId("review-position").filter({ hasText: "4 of 4" }).waitFor();
    await dialog.getByRole("button", { name: "Send all (1 remaining)" }).waitFor();
    // Stepping back shows each decision; the dots say the same.
    await page.keyboard.press("ArrowLeft");
    await dialog.getByText("Deleted", { exact: true }).waitFor();
    await dialog.getByRole("button", { name: `Draft 1: ${first.subject}` }).click();
    await dialog.getByText("Sent!").waitFor();
    assert.deepEqual(
      await dialog.locator("nav button[data-status]").evaluateAll((dots) => dots.map((dot) => dot.dataset.status)),
      ["sent", "skipped", "deleted", "none"],
    );
    await screenshot(page, "draft-review-decided-en-light");

    // "Send all" from the first entry sends the one left undecided, then the review completes.
    await dialog.getByRole("button", { name: "Send all (1 remaining)" }).click();
    await page.getByRole("alertdialog").getByTestId("send-all-count").filter({ hasText: "1 of 4" }).waitFor();
    await page.getByRole("alertdialog").getByRole("button", { name: "Confirm" }).click();
    await dialog.waitFor({ state: "detached" });

    // The reply that left first carries the refined paragraph.
    let reply;
    await until(async () => (reply = (await api("/emails?page=1&limit=50&folder=sent")).find((email) => email.subject === `Re: ${first.subject}`)), {
      limitMs: 5_000,
      what: "the reply is in Sent",
    });
    const stored = await api(`/emails/${reply.id}`);
    assert.ok((stored.body_text ?? stored.body ?? "").includes(after[1].trim()), "the sent reply has the refined paragraph");

    // The badges follow: the skipped draft stays, the deleted and the sent ones are gone.
    await draftBadge(page, second.id, "Draft").waitFor();
    await until(async () => (await draftBadge(page, third.id, "Draft").count()) === 0 && (await draftBadge(page, fourth.id, "Draft").count()) === 0, {
      limitMs: 5_000,
      what: "the deleted and the sent message lose their draft badge",
    });
    const waiting = new Set((await api("/drafts")).map((draft) => draft.incoming_email_id));
    assert.deepEqual([second, third, fourth].map((email) => waiting.has(email.id)), [true, false, false]);
    edited = first;
    reviewPage = page;
  });

  // An edited reply is stored and sent as a draft of its own; the draft it was made from must not
  // stay waiting, or the message would be offered (and answered) again.
  it("clears the draft badge of a message answered with an edited draft", async () => {
    assert.ok(edited, "the journey ran");
    await reviewPage.getByRole("button", { name: "Review drafts (1)" }).waitFor({ timeout: 5_000 });
    assert.equal(await draftBadge(reviewPage, edited.id, "Draft").count(), 0);
  });
});
