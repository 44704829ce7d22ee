import { describe, expect, it, vi } from "vitest";
import type { DraftGeneration } from "@/features/mail";
import { generateChosenDrafts, type BatchProgress } from "./generateDrafts";
import { readMorningReady } from "./waitingModel";

const emails = readMorningReady({
  emails: [
    { id: "e1", from_email: "anna@kunde.dk", from_name: "Anna", subject: "Tilbud", received_at: "2026-12-14T08:00:00Z" },
    { id: "e2", from_email: "bo@kunde.dk", subject: "Møde", received_at: "2026-12-14T09:00:00Z" },
    { id: "e3", from_email: "cia@kunde.dk", from_name: "Cia", subject: "Faktura", received_at: "2026-12-14T10:00:00Z" },
  ],
}).emails;

const generation = (overrides: Partial<DraftGeneration>): DraftGeneration => ({
  draft_text: "",
  variations: [],
  faq_tool_used: false,
  calendar_tool_used: false,
  customer_tool_used: false,
  deal_tool_used: false,
  knowledge_tool_used: false,
  website_tool_used: false,
  ...overrides,
});

describe("generating the chosen drafts", () => {
  it("goes through the choices in order, skips a failing e-mail in the middle and stores unsaved drafts", async () => {
    const generateEmailDraft = vi.fn(async (id: string, _action: string, _tone: undefined, _context: object) => {
      if (id === "e1") throw new Error("service down");
      if (id === "e3") return generation({ draft_text: "Hej Cia", draft_id: "temp", faq_tool_used: true });
      return generation({ draft_text: "Hej Bo", draft_id: "d2" });
    });
    const createDraft = vi.fn(async () => "d3");
    const progress: BatchProgress[] = [];
    // Chosen e3 first, then e1, then e2.
    const choices = new Map([["e3", "reply"], ["e1", "quote"], ["e2", "schedule"]]);

    const entries = await generateChosenDrafts(choices, emails, { reply_language: "da", user_name: "Mette" }, { generateEmailDraft, createDraft }, (step) => progress.push(step));

    expect(generateEmailDraft.mock.calls.map(([id, action, tone, context]) => [id, action, tone, context])).toEqual([
      ["e3", "reply", undefined, { reply_language: "da", user_name: "Mette" }],
      ["e1", "quote", undefined, { reply_language: "da", user_name: "Mette" }],
      ["e2", "schedule", undefined, { reply_language: "da", user_name: "Mette" }],
    ]);
    expect(progress).toEqual([
      { done: 0, total: 3, sender: "Cia" },
      { done: 1, total: 3, sender: "Anna" },
      { done: 2, total: 3, sender: "bo@kunde.dk" },
    ]);
    expect(createDraft).toHaveBeenCalledExactlyOnceWith("e3", "Hej Cia", 0.85, expect.objectContaining({ faq_tool_used: true }));
    expect(entries.map(({ email_id, draft_id, draft_text, action }) => ({ email_id, draft_id, draft_text, action }))).toEqual([
      { email_id: "e3", draft_id: "d3", draft_text: "Hej Cia", action: "reply" },
      { email_id: "e2", draft_id: "d2", draft_text: "Hej Bo", action: "schedule" },
    ]);
  });

  it.each([
    ["the second variation when the draft text is empty", generation({ variations: [{ style: "a", reply_text: "A" }, { style: "b", reply_text: "B" }] }), async () => "d9", "B", "d9"],
    ["'temp' when storing fails", generation({ draft_text: "Hej" }), async () => Promise.reject(new Error("no")), "Hej", "temp"],
    ["'temp' when the store answers no id", generation({ draft_text: "Hej" }), async () => "", "Hej", "temp"],
  ])("takes %s", async (_case, answer, store, text, id) => {
    const entries = await generateChosenDrafts(new Map([["e1", "reply"]]), emails, { reply_language: "auto" }, { generateEmailDraft: async () => answer, createDraft: store }, () => {});
    expect(entries[0]).toMatchObject({ draft_text: text, draft_id: id });
  });

  it("leaves out a choice whose e-mail is no longer listed", async () => {
    const generateEmailDraft = vi.fn(async () => generation({ draft_text: "x", draft_id: "d1" }));
    const entries = await generateChosenDrafts(new Map([["gone", "reply"], ["e1", "reply"]]), emails, { reply_language: "da" }, { generateEmailDraft, createDraft: vi.fn() }, () => {});
    expect(generateEmailDraft).toHaveBeenCalledTimes(1);
    expect(entries.map((entry) => entry.email_id)).toEqual(["e1"]);
  });
});
