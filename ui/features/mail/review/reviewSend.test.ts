import { ApiError } from "@/core/api";
import type { ReviewEntry } from "./reviewModel";
import { sendEntries, sendReviewEntry } from "./reviewSend";

function entry(id: string, extra: Partial<ReviewEntry> = {}): ReviewEntry {
  return {
    email_id: id,
    email: { id, from_email: `${id}@firma.dk`, subject: id, received_at: "2026-12-01T10:00:00Z" },
    draft_id: `d-${id}`,
    draft_text: `Svar ${id}`,
    action: "review",
    ...extra,
  };
}

function calls(failing: Record<string, unknown> = {}) {
  let next = 0;
  const record = {
    created: [] as string[],
    sent: [] as string[],
    createDraft: vi.fn(async (emailId: string) => {
      record.created.push(emailId);
      return `new-${++next}`;
    }),
    sendDraft: vi.fn(async (draftId: string) => {
      if (failing[draftId]) throw failing[draftId];
      record.sent.push(draftId);
    }),
  };
  return record;
}

describe("sending one entry", () => {
  it("sends an unedited stored draft as it is", async () => {
    const api = calls();
    expect(await sendReviewEntry(entry("a"), "Svar a", undefined, api)).toEqual({ sent: true, draftId: "d-a" });
    expect(api.created).toEqual([]);
  });

  it("stores a draft that was never stored first, even unedited", async () => {
    const api = calls();
    expect(await sendReviewEntry(entry("a", { draft_id: "temp" }), "Svar a", undefined, api)).toEqual({ sent: true, draftId: "new-1" });
    expect(api.sent).toEqual(["new-1"]);
  });

  it("after a failed send, sends the text it stored instead of storing it again", async () => {
    const failing: Record<string, unknown> = { "new-1": new ApiError("Serveren svarer ikke", 503) };
    const api = calls(failing);
    const first = await sendReviewEntry(entry("a"), "Rettet svar", undefined, api);
    expect(first).toMatchObject({ sent: false, stored: { draftId: "new-1", text: "Rettet svar" } });

    delete failing["new-1"];
    const again = await sendReviewEntry(entry("a"), "Rettet svar", first.sent ? undefined : first.stored, api);
    expect(again).toEqual({ sent: true, draftId: "new-1" });
    expect(api.created).toEqual(["a"]);
  });

  it("stores anew when the text changed after the failed attempt", async () => {
    const api = calls();
    const outcome = await sendReviewEntry(entry("a"), "Endnu en rettelse", { draftId: "new-9", text: "Rettet svar" }, api);
    expect(outcome).toEqual({ sent: true, draftId: "new-1" });
  });

  it("counts a draft the service already sent as sent", async () => {
    const api = calls({ "d-a": new ApiError("This draft has already been sent", 409) });
    expect(await sendReviewEntry(entry("a"), "Svar a", undefined, api)).toEqual({ sent: true, draftId: "d-a" });
  });
});

describe("sending several entries", () => {
  it("goes on after a failure in the middle and reports each entry's outcome", async () => {
    const api = calls({ "d-b": new ApiError("Timeout", 504) });
    const reported: string[] = [];
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const queue = [entry("a"), entry("b"), entry("c")];
    const outcomes = await sendEntries(queue, (item) => item.draft_text, () => undefined, api, (item, outcome) =>
      reported.push(`${item.email_id}:${outcome.sent ? "sent" : "failed"}`),
    );
    expect(reported).toEqual(["a:sent", "b:failed", "c:sent"]);
    expect(outcomes.map((outcome) => outcome.sent)).toEqual([true, false, true]);
    expect(api.sent).toEqual(["d-a", "d-c"]);
  });
});
