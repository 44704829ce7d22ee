// The knowledge the assistant answers from, in a real browser against the local service: a PDF
// and a Word file uploaded together and indexed, the search tester finding the right passage, a
// website on loopback crawled with its pages, and a FAQ answer offered in the email view.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import path from "node:path";
import { demoAccount } from "../../scripts/test-service.mjs";
import { serviceClient, until } from "./demoMailbox.mjs";
import { repositoryRoot, screenshot, serviceMissingReason, startHarness } from "./harness.mjs";

const skip = serviceMissingReason() ?? false;
const fixtures = path.join(repositoryRoot, "service", "tests", "data", "knowledge");

let harness;
let session;
let api;
let site;

/** A small company site on loopback: a front page linking to two pages, and a robots.txt. */
function startCompanySite() {
  const page = (title, body, links = "") =>
    `<!doctype html><html lang="da"><head><title>${title}</title></head><body><h1>${title}</h1><p>${body}</p>${links}</body></html>`;
  const pages = {
    "/": page("Blomsterbutikken", "Vi binder buketter til alle lejligheder.", '<a href="/priser">Priser</a> <a href="/kontakt">Kontakt</a>'),
    "/priser": page("Priser", "En brudebuket koster 895 kr. Levering i byen koster 79 kr."),
    "/kontakt": page("Kontakt", "Ring på 12 34 56 78 eller skriv til butik@blomster.example."),
  };
  return new Promise((resolve) => {
    const server = createServer((request, response) => {
      const url = new URL(request.url ?? "/", "http://localhost");
      if (url.pathname === "/robots.txt") {
        response.writeHead(200, { "Content-Type": "text/plain" }).end("User-agent: *\nAllow: /\n");
        return;
      }
      const html = pages[url.pathname];
      if (!html) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("Not found");
        return;
      }
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(html);
    });
    server.listen(0, "127.0.0.1", () => resolve({ origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() }));
  });
}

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

/** A page in this language and theme; the account's stored language wins over the page's, so both are set. */
async function openPage(language, theme) {
  await api("/auth/profile", { method: "PATCH", body: { language } });
  return harness.newPage({ signedIn: session, language, theme });
}

const looks = [["da", "light"], ["en", "dark"], ["en", "light"], ["da", "dark"]];

describe("knowledge", { skip }, () => {
  before(async () => {
    harness = await startHarness({ demo: true, allowPrivateCrawl: true });
    session = await signInAsDemo(harness.apiBase);
    api = serviceClient(harness.apiBase, session);
    site = await startCompanySite();
  });

  after(async () => {
    site?.close();
    await harness?.stop();
  });

  it("uploads a PDF and a Word file, indexes both and finds the right passage in the search tester", { timeout: 180_000 }, async () => {
    const before = (await api("/knowledge/documents")).length;
    const page = await openPage("da", "light");
    await page.goto(harness.url("/knowledge"));
    await page.getByRole("heading", { name: "Vidensbase" }).waitFor();
    await page.getByRole("tab", { name: `Dokumenter (${before})` }).waitFor();

    await page.getByLabel("Upload filer").setInputFiles([
      { name: "delivery-terms.pdf", mimeType: "application/pdf", buffer: await readFile(path.join(fixtures, "delivery-terms.pdf")) },
      { name: "faq.docx", mimeType: "application/vnd.openxmlformats-officedocument.wordprocessingml.document", buffer: await readFile(path.join(fixtures, "faq.docx")) },
    ]);
    const dialog = page.getByRole("dialog");
    await dialog.getByText("delivery-terms.pdf, faq.docx").waitFor();
    await dialog.getByRole("heading", { name: "Upload fuldført!" }).waitFor({ timeout: 60_000 });
    assert.equal(await dialog.getByText("Færdig", { exact: true }).count(), 2, "both files are done");
    await screenshot(page, "knowledge-upload-done-da-light");
    await dialog.getByRole("button", { name: "Luk", exact: true }).last().click();
    await dialog.waitFor({ state: "detached" });

    const uploaded = (await api("/knowledge/documents")).filter((document) => ["delivery-terms.pdf", "faq.docx"].includes(document.filename));
    assert.equal(uploaded.length, 2, "both files are stored");
    assert.ok(uploaded.every((document) => document.chunk_count > 0), "both documents have searchable chunks");
    await page.getByRole("tab", { name: `Dokumenter (${before + 2})` }).click();
    const pdfCard = page.getByRole("button", { name: "delivery-terms.pdf" });
    await pdfCard.getByText(/^[1-9]\d* segmenter$/).waitFor();

    // The detail dialog reads the whole record, with the first content.
    await pdfCard.click();
    const detail = page.getByRole("dialog");
    await detail.getByText(/Vi sender alle ordrer med GLS/).first().waitFor();
    await screenshot(page, "knowledge-document-detail-da-light");
    await page.keyboard.press("Escape");

    await page.getByRole("button", { name: "Test søgning" }).click();
    await page.getByLabel("Test hvad AI finder").fill("Hvad koster levering?");
    await page.getByRole("button", { name: "Kør søgning" }).click();
    const results = page.getByRole("list", { name: "Resultater" });
    await results.getByRole("listitem").first().waitFor();
    assert.match(await results.getByRole("listitem").first().innerText(), /49 kr/, "the delivery passage comes first");
    await page.getByLabel("Test hvad AI finder").fill("Hvad koster hosting?");
    await page.getByRole("button", { name: "Kør søgning" }).click();
    await until(async () => /149 kr/.test(await results.getByRole("listitem").first().innerText()), { limitMs: 10_000, what: "the hosting answer first" });
    await screenshot(page, "knowledge-search-tester-da-light");
    await page.context().close();

    for (const [language, theme] of looks) {
      const shown = await openPage(language, theme);
      await shown.goto(harness.url("/knowledge"));
      await shown.getByRole("heading", { name: language === "da" ? "Vidensbase" : "Knowledge Base" }).waitFor();
      await shown.getByRole("tab", { name: language === "da" ? `Dokumenter (${before + 2})` : `Documents (${before + 2})` }).click();
      await shown.getByRole("button", { name: "faq.docx" }).scrollIntoViewIfNeeded();
      await screenshot(shown, `knowledge-documents-${language}-${theme}`);
      await shown.goto(harness.url("/knowledge-activity"));
      await shown.getByText("delivery-terms.pdf").waitFor();
      await screenshot(shown, `knowledge-activity-${language}-${theme}`);
      await shown.context().close();
    }
  });

  it("crawls a website on loopback and shows its pages", { timeout: 180_000 }, async () => {
    const page = await openPage("da", "light");
    await page.goto(harness.url("/website"));
    await page.getByRole("heading", { name: "Website", exact: true }).waitFor();
    await page.getByText("Tilføj din virksomheds website for at give Norva adgang til indholdet.").waitFor();
    await page.getByRole("textbox", { name: "Tilføj website" }).fill(`  ${site.origin}/  `);
    await page.getByRole("button", { name: "Tilføj og start crawling" }).click();

    const dialog = page.getByRole("dialog");
    await dialog.getByText("Færdig!").waitFor({ timeout: 60_000 });
    const pagesFigure = dialog.locator("dl > div").filter({ hasText: "Sider" }).locator("dd");
    assert.ok(Number(await pagesFigure.innerText()) >= 3, "the front page and both linked pages");
    await screenshot(page, "website-crawl-done-da-light");
    await dialog.getByRole("button", { name: "Se sider" }).click();
    await dialog.waitFor({ state: "detached" });

    // "View pages" opens the source's stored pages on its card.
    const card = page.getByRole("listitem", { name: /^127\.0\.0\.1/ });
    await card.getByText("Fuldført").waitFor();
    await card.getByText(/Sider crawlet: [3-9]/).waitFor();
    const pages = card.getByRole("list", { name: "Sider crawlet" });
    for (const title of ["Blomsterbutikken", "Priser", "Kontakt"]) await pages.getByText(title, { exact: true }).waitFor();
    await screenshot(page, "website-pages-da-light");
    const [source] = await api("/website/sources");
    assert.ok(source.pages_crawled >= 3 && source.total_chunks > 0, `pages and chunks stored: ${JSON.stringify(source)}`);

    // Recrawl follows the crawl again; closing the dialog leaves the crawl to finish on its own.
    await card.getByRole("button", { name: "Crawl igen" }).click();
    await page.getByRole("dialog").waitFor();
    await page.getByRole("dialog").getByRole("button", { name: "Luk" }).first().click();
    await until(async () => (await api("/website/sources"))[0]?.status === "completed", { limitMs: 60_000, what: "the recrawl completes" });
    await page.context().close();

    for (const [language, theme] of looks) {
      const shown = await openPage(language, theme);
      await shown.goto(harness.url("/website"));
      await shown.getByRole("listitem", { name: /^127\.0\.0\.1/ }).waitFor();
      await screenshot(shown, `website-${language}-${theme}`);
      await shown.goto(harness.url("/faq-resolved"));
      await shown.getByRole("heading", { name: language === "da" ? "FAQ-løste emails" : "FAQ-Resolved Emails" }).waitFor();
      await shown.waitForTimeout(500);
      await screenshot(shown, `faq-resolved-${language}-${theme}`);
      await shown.context().close();
    }
  });

  it("creates a FAQ answer by hand and the email view offers it for a matching message", { timeout: 180_000 }, async () => {
    const rows = await api("/emails?page=1&limit=50&exclude_labels=Marketing,Newsletter,Spam,Phishing&folder=inbox&include_snippet=true");
    const message = rows.find((row) => (row.subject ?? "").split(/\s+/).filter((word) => word.length > 3).length >= 2);
    assert.ok(message, "a demo message with a subject of several words");
    const words = message.subject.split(/\s+/).filter((word) => word.length > 3);

    const page = await openPage("da", "light");
    await page.goto(harness.url("/knowledge"));
    await page.getByRole("button", { name: "Tilføj manuelt" }).click();
    const dialog = page.getByRole("dialog", { name: "Tilføj viden" });
    const create = dialog.getByRole("button", { name: "Opret" });
    assert.equal(await create.isDisabled(), true, "nothing to create without a question and an answer");
    await dialog.getByLabel("Spørgsmål / Emne").fill(message.subject);
    await dialog.getByLabel("Svar / Information").fill("Tak for din henvendelse. Vi vender tilbage inden for en hverdag.");
    await dialog.getByLabel("Kategori (valgfri)").fill("Service");
    await dialog.getByLabel("Nøgleord (kommasepareret)").fill(words.slice(0, 3).join(", "));
    await screenshot(page, "knowledge-faq-create-da-light");
    await create.click();
    await dialog.waitFor({ state: "detached" });
    const card = page.getByRole("button", { name: message.subject });
    await card.getByText("Service").waitFor();
    assert.equal((await api("/faq-templates"))[0].question, message.subject);
    await screenshot(page, "knowledge-faqs-da-light");

    // Edit through the card: the Danish dialog saves the changed answer.
    await card.click();
    const edit = page.getByRole("dialog", { name: "Rediger element" });
    await edit.getByLabel("Svar / Information").fill("Tak for din mail. Vi svarer inden for en hverdag.");
    await edit.getByRole("button", { name: "Gem ændringer" }).click();
    await edit.waitFor({ state: "detached" });
    await card.getByText("Tak for din mail. Vi svarer inden for en hverdag.").waitFor();

    await page.goto(harness.url(`/inbox/${message.id}`));
    await page.getByRole("heading", { name: message.subject }).first().waitFor({ timeout: 20_000 });
    const chip = page.getByRole("button", { name: /^FAQ/ }).first();
    await chip.waitFor({ timeout: 20_000 });
    await chip.click();
    await page.getByText(message.subject, { exact: true }).last().waitFor();
    await screenshot(page, "email-view-faq-chip-da-light");
    await page.context().close();

    for (const [language, theme] of looks) {
      const shown = await openPage(language, theme);
      await shown.goto(harness.url("/knowledge"));
      await shown.getByRole("button", { name: message.subject }).waitFor();
      await shown.getByRole("heading", { name: "Din viden" }).scrollIntoViewIfNeeded();
      await screenshot(shown, `knowledge-faqs-${language}-${theme}`);
      await shown.context().close();
    }
  });
});
