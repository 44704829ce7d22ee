import type { Email, EmailDraft } from "../api";
import { newestDraftPerEmail, reviewEntriesFor } from "./readyDrafts";

const draft = (id: string, emailId: string, extra: Partial<EmailDraft> = {}): EmailDraft => ({
  id, status: "draft", incoming_email_id: emailId, text: `Tekst ${id}`, created_at: "", metadata: {}, ...extra,
});

const email = (id: string, receivedAt: string) =>
  ({ id, subject: id, from_email: `${id}@firma.dk`, received_at: receivedAt, is_read: false, has_draft: true, is_replied: false, labels: [] }) as Email;

describe("ready drafts", () => {
  it("keeps the newest draft of each e-mail and leaves out blank ones", () => {
    const drafts = [draft("d3", "e1"), draft("d2", "e2", { text: "  " }), draft("d1", "e1"), draft("d0", "e2")];
    expect(newestDraftPerEmail(drafts).map((found) => found.id)).toEqual(["d3", "d0"]);
  });

  it("reviews newest mail first, carries the stored tools and drops drafts whose e-mail is gone", () => {
    const drafts = [draft("d1", "old", { metadata: { faq_tool_used: true, faq_template_id: "t1" } }), draft("d2", "new"), draft("d3", "gone")];
    const emails = new Map([
      ["old", email("old", "2026-12-01T08:00:00Z")],
      ["new", email("new", "2026-12-02T08:00:00Z")],
    ]);
    const entries = reviewEntriesFor(drafts, emails);
    expect(entries.map((entry) => entry.email_id)).toEqual(["new", "old"]);
    expect(entries[1]).toMatchObject({ draft_id: "d1", draft_text: "Tekst d1", action: "review", faq_tool_used: true, faq_template_id: "t1" });
  });
});
