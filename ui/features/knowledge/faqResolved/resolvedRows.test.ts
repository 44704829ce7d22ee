import { readFaqResolvedList } from "../knowledgeRecords";
import { confidenceBarWidth, confidencePercent, resolvedRows, reviewableRows } from "./resolvedRows";
import { loadReviewEntries } from "./reviewEntries";

const { emails } = readFaqResolvedList({
  total: 4,
  emails: [
    { email_id: "e1", subject: "Levering?", from_email: "ann@kunde.dk", draft_id: "d1", draft_status: "draft", confidence_score: 0.874, faq: { id: "f1", question: "Levering" } },
    { email_id: "e1b", subject: "Levering? (igen)", from_email: "ann@kunde.dk", draft_id: "d1", draft_status: "draft" },
    { email_id: "e2", subject: "Åbent?", from_email: "bo@kunde.dk", draft_id: "d2", draft_status: "sent", confidence_score: 1.4 },
    { email_id: "e3", subject: "Retur", from_email: "cy@kunde.dk", draft_id: "d3", draft_status: "draft", confidence_score: -0.2 },
  ],
});

describe("resolved rows", () => {
  it("shows mails sharing a draft once, the first one", () => {
    expect(resolvedRows(emails, "all").map((row) => row.emailId)).toEqual(["e1", "e2", "e3"]);
  });

  it.each([["sent", ["e2"]], ["draft", ["e1", "e3"]]] as const)("filters %s again on the client", (filter, ids) => {
    expect(resolvedRows(emails, filter).map((row) => row.emailId)).toEqual(ids);
  });

  it.each([
    [0.874, 87, 87.4],
    [1.4, 140, 100],
    [-0.2, -20, 0],
    [null, null, 0],
  ])("a confidence of %s shows %s %% with a bar of %s %%", (score, percent, width) => {
    expect(confidencePercent(score)).toBe(percent);
    expect(confidenceBarWidth(score)).toBeCloseTo(width);
  });
});

describe("review entries", () => {
  const rows = reviewableRows(resolvedRows(emails, "all"));
  const email = (id: string) => ({ id, from_email: `${id}@kunde.dk`, from_name: "Ann Berg <ann@kunde.dk>", subject: `Emne ${id}`, body_text: "Hej", received_at: "2026-05-01T08:00:00Z" });

  it("skips a draft that cannot be read and starts at the clicked row", async () => {
    const loaded = await loadReviewEntries(rows, rows[1]!, {
      getDraft: async (id) => (id === "d1" ? undefined : { id, text: `Svar ${id}` }),
      getEmail: async (id) => email(id),
    });
    expect(loaded.entries).toHaveLength(1);
    expect(loaded.entries[0]).toMatchObject({
      email_id: "e3", draft_id: "d3", draft_text: "Svar d3", action: "review", faq_tool_used: true,
      email: { from_name: "Ann Berg", subject: "Emne e3", body_text: "Hej" },
    });
    expect(loaded).toMatchObject({ startIndex: 0, clickedMissing: false });
  });

  it("reports the clicked row missing when its draft is gone", async () => {
    const loaded = await loadReviewEntries(rows, rows[0]!, {
      getDraft: async (id) => { if (id === "d1") throw new Error("404"); return { id, text: "x" }; },
      getEmail: async (id) => email(id),
    });
    expect(loaded.clickedMissing).toBe(true);
    expect(loaded.entries.map((entry) => entry.draft_id)).toEqual(["d3"]);
  });
});
