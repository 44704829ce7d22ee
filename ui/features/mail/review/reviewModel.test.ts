import { clampIndex, nextIndex, originalPreview, originalText, remainingCount, sendAllQueue, needsStoring, usedTools, type ReviewEntry, type ReviewStatuses } from "./reviewModel";

function entry(id: string, extra: Partial<ReviewEntry> = {}): ReviewEntry {
  return {
    email_id: id,
    email: { id, from_email: `${id}@firma.dk`, subject: `Emne ${id}`, received_at: "2026-12-01T10:00:00Z" },
    draft_id: `d-${id}`,
    draft_text: `Svar til ${id}`,
    action: "review",
    ...extra,
  };
}

const five = ["a", "b", "c", "d", "e"].map((id) => entry(id));

describe("position in the list", () => {
  it.each([
    [undefined, 5, 0],
    [2, 5, 2],
    [9, 5, 4],
    [-3, 5, 0],
    [Number.NaN, 5, 0],
    [1.7, 5, 1],
    [3, 0, 0],
  ])("start index %s of %s entries is %s", (start, count, expected) => {
    expect(clampIndex(start, count)).toBe(expected);
  });

  it("moves on after a decision, except from the last entry", () => {
    expect(nextIndex(0, 3)).toBe(1);
    expect(nextIndex(2, 3)).toBeNull();
  });
});

describe("send all", () => {
  const statuses: ReviewStatuses = { b: "saved", d: "deleted" };

  it("counts and sends only the undecided entries: one saved and one deleted of five leave three", () => {
    expect(remainingCount(five, statuses)).toBe(3);
    expect(sendAllQueue(five, statuses, 0).map((item) => item.email_id)).toEqual(["a", "c", "e"]);
  });

  it("starts at the current entry and still sends the undecided ones before it", () => {
    expect(sendAllQueue(five, statuses, 2).map((item) => item.email_id)).toEqual(["c", "e", "a"]);
  });

  it("never queues an entry that was already sent", () => {
    expect(sendAllQueue(five, { ...statuses, a: "sent", c: "sent" }, 0).map((item) => item.email_id)).toEqual(["e"]);
  });
});

describe("storing before sending", () => {
  it.each([
    ["an unedited stored draft", entry("a"), "Svar til a", false],
    ["an edited stored draft", entry("a"), "Svar til a, rettet", true],
    ["an unedited draft that was never stored", entry("a", { draft_id: "temp" }), "Svar til a", true],
  ])("%s", (_, item, shown, expected) => {
    expect(needsStoring(item, shown)).toBe(expected);
  });
});

describe("tool badges", () => {
  it.each<[string, Partial<ReviewEntry>, string[]]>([
    ["no tools", {}, []],
    ["a template id alone counts as FAQ", { faq_template_id: "t1" }, ["faq"]],
    ["a booking link counts as calendar", { booking_link_used: true }, ["calendar"]],
    [
      "all tools in their fixed order",
      { website_tool_used: true, knowledge_tool_used: true, deal_tool_used: true, customer_tool_used: true, calendar_tool_used: true, faq_tool_used: true },
      ["faq", "calendar", "customer", "deal", "knowledge", "website"],
    ],
  ])("%s", (_, flags, expected) => {
    expect(usedTools(entry("a", flags))).toEqual(expected);
  });
});

describe("the original e-mail", () => {
  const lines = (count: number) => Array.from({ length: count }, (_, line) => `linje ${line + 1}`).join("\n");

  it("shows the first 20 of 25 lines and marks that there is more", () => {
    const preview = originalPreview(lines(25));
    expect(preview.text.split("\n")).toHaveLength(20);
    expect(preview.text.endsWith("linje 20")).toBe(true);
    expect(preview.more).toBe(true);
  });

  it("reads a body that came only as HTML as plain text", () => {
    const email = { id: "a", from_email: "a@firma.dk", subject: "Hej", received_at: "", body_html: "<p>Hej Bo</p><p>Tak &amp; farvel</p>" };
    expect(originalText(email)).toBe("Hej Bo\n\nTak & farvel");
    expect(originalText({ ...email, body_text: "Ren tekst" })).toBe("Ren tekst");
  });

  it("shows exactly 20 lines whole", () => {
    expect(originalPreview(lines(20))).toEqual({ text: lines(20), more: false });
  });
});
