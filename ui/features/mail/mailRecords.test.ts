import { detailBody, readDraft, readEmail, readMailFolder, toContextEmail } from "./mailRecords";

describe("readEmail takes the first present alternative", () => {
  it.each([
    ["from_email before from", { from_email: "a@x.dk", from: "b@x.dk" }, "from_email", "a@x.dk"],
    ["from when from_email is absent", { from: "Bo <b@x.dk>" }, "from_email", "Bo <b@x.dk>"],
    ["first of the to list", { to: ["c@x.dk", "d@x.dk"] }, "to_email", "c@x.dk"],
    ["to_email before to", { to_email: "e@x.dk", to: ["c@x.dk"] }, "to_email", "e@x.dk"],
    ["received_at before created_at", { received_at: "R", created_at: "C" }, "received_at", "R"],
    ["created_at before timestamp", { created_at: "C", timestamp: "T" }, "received_at", "C"],
    ["timestamp last", { timestamp: "T" }, "received_at", "T"],
    ["tags when labels are absent", { tags: ["Faktura"] }, "labels", ["Faktura"]],
    ["labels even when empty", { labels: [], tags: ["Faktura"] }, "labels", []],
    ["list body from body_html when body is absent", { body_html: "<p>H</p>", body_text: "T" }, "body", "<p>H</p>"],
    ["an unknown priority is dropped", { priority_level: "urgent" }, "priority_level", undefined],
  ])("%s", (_name, raw, field, expected) => {
    expect(readEmail({ id: "1", ...raw })[field as keyof ReturnType<typeof readEmail>]).toEqual(expected);
  });

  it("reads the prepared draft with its flags false when absent", () => {
    const email = readEmail({ id: "1", draft: { id: "d1", text: "Hej", metadata: { faq_tool_used: true } } });
    expect(email.draft).toEqual({
      id: "d1",
      text: "Hej",
      metadata: {
        faq_tool_used: true,
        calendar_tool_used: false,
        knowledge_tool_used: false,
        website_tool_used: false,
        faq_template_id: null,
      },
    });
  });
});

describe("detailBody", () => {
  it.each([
    [{ body_html: "  ", body_text: "text", body: "body" }, "text"],
    [{ body_html: "<p>x</p>", body_text: "text" }, "<p>x</p>"],
    [{ body_text: "", body: "body" }, "body"],
    [{}, ""],
  ])("%o → %s", (email, expected) => {
    expect(detailBody(email)).toBe(expected);
  });
});

it("a single draft's text is the first present of content, draft_text, body", () => {
  expect(readDraft({ id: "d", draft_text: "B", body: "C" }).text).toBe("B");
  expect(readDraft({ id: "d", content: "", draft_text: "B" }).text).toBe("");
});

it("a folder of an unknown type is a custom folder", () => {
  expect(readMailFolder({ id: "f", name: "Kunder", type: "label", provider: "gmail", unreadCount: 3 })).toMatchObject({
    type: "custom",
    isSystem: false,
    unreadCount: 3,
  });
});

it("a context e-mail's preview is the first present of body_text, body_preview, snippet, summary", () => {
  expect(toContextEmail({ id: "1", snippet: "S", summary: "Y" }).body_preview).toBe("S");
  expect(toContextEmail({ id: "1", body_text: "B", body_preview: "P" }).body_preview).toBe("B");
});
