import { initializeApiClient } from "@/core/api/config";
import { createMemoryStore } from "@/core/session/keyValueStore";
import {
  createDraft,
  downloadAttachment,
  emailListPath,
  generateDraftStream,
  getEmails,
  getEmailThread,
  getReplyLanguage,
  matchFAQs,
  searchMailbox,
  sendDraft,
  sendEmail,
  smartSearchEmails,
} from "./api";

interface SentRequest {
  url: URL;
  method: string;
  body: unknown;
}

let sent: SentRequest[] = [];
let answer: () => Response;

function jsonResponse(value: unknown): Response {
  return new Response(JSON.stringify(value), { headers: { "Content-Type": "application/json" } });
}

beforeEach(() => {
  sent = [];
  answer = () => jsonResponse([]);
  initializeApiClient({ baseUrl: "http://service.test/api", storage: createMemoryStore() });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit) => {
      sent.push({ url: new URL(url), method: init.method ?? "GET", body: init.body });
      return answer();
    }),
  );
});

afterEach(() => vi.unstubAllGlobals());

describe("the e-mail list query", () => {
  it.each([
    ["no options", {}, "page=1&limit=20&include_snippet=true"],
    ["unread first off is left out, not false", { unreadFirst: false }, "page=1&limit=20&include_snippet=true"],
    ["a search of only spaces sends no q", { searchQuery: "   " }, "page=1&limit=20&include_snippet=true"],
    ["snippets turned off", { includeSnippet: false }, "page=1&limit=20"],
    ["empty label and tag lists are left out", { excludeLabels: [], tags: [] }, "page=1&limit=20&include_snippet=true"],
    [
      "every option, in the fixed order",
      {
        includeSnippet: true,
        unreadFirst: true,
        sortOrder: "asc",
        sortBy: "priority",
        folder: "archive",
        tags: ["vip", "b2b"],
        excludeLabels: ["Marketing", "Spam"],
        searchQuery: "  faktura  ",
      },
      "page=1&limit=20&q=faktura&exclude_labels=Marketing%2CSpam&tags=vip%2Cb2b&folder=archive" +
        "&sort_by=priority&sort_order=asc&unread_first=true&include_snippet=true",
    ],
  ] as const)("%s", (_name, options, expected) => {
    expect(emailListPath(1, 20, options)).toBe(`/emails?${expected}`);
  });

  it("getEmails defaults to page 1 of 20 and reads the list", async () => {
    answer = () => jsonResponse([{ id: "1", from: "Ann <ann@x.dk>", created_at: "2024-05-01T10:00:00Z", tags: ["Invoice"] }]);
    const [email] = await getEmails();
    expect(sent[0].url.search).toBe("?page=1&limit=20&include_snippet=true");
    expect(email).toMatchObject({
      id: "1",
      from_email: "Ann <ann@x.dk>",
      received_at: "2024-05-01T10:00:00Z",
      labels: ["Invoice"],
    });
  });
});

describe("request bodies", () => {
  it("sendDraft with no attachments sends no body at all; with some, only their ids", async () => {
    await sendDraft("d1", []);
    await sendDraft("d2", ["a1", "a2"]);
    expect(sent[0]).toMatchObject({ method: "POST", body: undefined });
    expect(sent[0].url.pathname).toBe("/api/drafts/d1/send");
    expect(JSON.parse(sent[1].body as string)).toEqual({ attachment_ids: ["a1", "a2"] });
  });

  it("createDraft without flags sends exactly reply_text and confidence_score", async () => {
    answer = () => jsonResponse({ id: 42 });
    const id = await createDraft("e1", "Hej Ann");
    expect(JSON.parse(sent[0].body as string)).toEqual({ reply_text: "Hej Ann", confidence_score: 0.85 });
    expect(id).toBe("42");
  });

  it("createDraft appends the tool flags it is given", async () => {
    await createDraft("e1", "Hej", 0.85, { faq_tool_used: true, website_tool_used: false });
    expect(JSON.parse(sent[0].body as string)).toEqual({
      reply_text: "Hej",
      confidence_score: 0.85,
      faq_tool_used: true,
      website_tool_used: false,
    });
  });

  it("sendEmail leaves out an empty cc", async () => {
    await sendEmail({ to: "a@x.dk", cc: "", subject: "S", body: "B" });
    expect(JSON.parse(sent[0].body as string)).toEqual({ to: "a@x.dk", subject: "S", body: "B" });
  });

  it("generateDraftStream posts the draft request and hands over every streamed token", async () => {
    answer = () => new Response('data: {"token":"Hej "}\n\ndata: {"token":"Ann"}\ndata: [DONE]\n', { headers: { "Content-Type": "text/event-stream" } });
    const tokens: string[] = [];
    await generateDraftStream("e 1", "reply", undefined, { reply_language: "da" }, (token) => tokens.push(token));
    expect(sent[0].url.pathname).toBe("/api/emails/e%201/generate-draft-stream");
    expect(JSON.parse(sent[0].body as string)).toEqual({ action: "reply", context: { reply_language: "da" } });
    expect(tokens).toEqual(["Hej ", "Ann"]);
  });

  it("the match operations leave out an unknown e-mail id", async () => {
    await matchFAQs({ subject: "S", body: "B", limit: 5 });
    expect(JSON.parse(sent[0].body as string)).toEqual({ subject: "S", body: "B", limit: 5 });
  });
});

describe("reading answers", () => {
  it.each([
    ["messages", { messages: [{ id: "m1", timestamp: "2024-01-01T09:00:00Z", direction: "outgoing" }] }],
    ["emails", { emails: [{ id: "m1", timestamp: "2024-01-01T09:00:00Z", direction: "outgoing" }] }],
  ])("a thread answer using %s is read the same way", async (_field, body) => {
    answer = () => jsonResponse({ ...body, thread_summary: "Kort" });
    expect(await getEmailThread("m1")).toEqual({
      messages: [expect.objectContaining({ id: "m1", received_at: "2024-01-01T09:00:00Z", direction: "outgoing" })],
      thread_summary: "Kort",
    });
  });

  it("an empty success body gives an empty list", async () => {
    answer = () => new Response(null, { status: 204 });
    expect(await getEmails()).toEqual([]);
  });

  it("smart-search results take match_reason when there is no summary", async () => {
    answer = () => jsonResponse({ results: [{ id: "1", match_reason: "Nævner faktura" }, { id: "2", summary: "S", match_reason: "R" }] });
    const results = await smartSearchEmails("faktura", 50);
    expect(sent[0].url.search).toBe("?q=faktura&limit=50");
    expect(results.map((result) => result.summary)).toEqual(["Nævner faktura", "S"]);
  });

  it("mailbox results become context e-mails with a preview of at most 500 characters", async () => {
    answer = () => jsonResponse({ results: [{ id: "1", from: "ann@x.dk", snippet: "x".repeat(600) }] });
    const [result] = await searchMailbox("rød & grøn");
    expect(sent[0].url.search).toBe("?q=r%C3%B8d%20%26%20gr%C3%B8n&max_results=50");
    expect(result.from_email).toBe("ann@x.dk");
    expect(result.body_preview).toHaveLength(500);
  });

  it.each([
    ["sv", "sv"],
    ["fr", "auto"],
    [null, "auto"],
  ])("a stored reply language %s is read as %s", async (stored, expected) => {
    answer = () => jsonResponse({ reply_language: stored });
    expect(await getReplyLanguage()).toBe(expected);
  });

  it("downloadAttachment hands back the bytes and their content type", async () => {
    answer = () => new Response("%PDF", { headers: { "Content-Type": "application/pdf" } });
    const file = await downloadAttachment("e1", "a 1");
    expect(sent[0].url.pathname).toBe("/api/emails/e1/attachments/a%201/download");
    expect(file.contentType).toBe("application/pdf");
    expect(new TextDecoder().decode(file.bytes)).toBe("%PDF");
  });
});
