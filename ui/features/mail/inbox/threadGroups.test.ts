import type { Email } from "../api";
import { groupIntoThreads } from "./threadGroups";

function row(id: string, receivedAt: string, extra: Partial<Email> = {}): Email {
  return {
    id,
    subject: id,
    from_email: "a@x.dk",
    received_at: receivedAt,
    is_read: true,
    has_draft: false,
    is_replied: false,
    labels: [],
    ...extra,
  };
}

describe("groupIntoThreads", () => {
  it("puts two rows of one thread into one group shown by the newer row", () => {
    const rows = [row("b", "2024-05-01T10:00:00Z", { thread_id: "t" }), row("a", "2024-05-01T11:00:00Z", { thread_id: "t" })];
    const [group, ...rest] = groupIntoThreads(rows, new Set());
    expect(rest).toHaveLength(0);
    expect(group.latest_email.id).toBe("a");
    expect(group.emails.map((email) => email.id)).toEqual(["b", "a"]);
    expect(group.email_count).toBeGreaterThanOrEqual(2);
  });

  it("counts the service's larger thread_count over the rows loaded", () => {
    const rows = [row("a", "2024-05-01T10:00:00Z", { thread_id: "t", thread_count: 5 }), row("b", "2024-05-01T09:00:00Z", { thread_id: "t" })];
    expect(groupIntoThreads(rows, new Set())[0].email_count).toBe(5);
  });

  it("orders groups newest conversation first whatever the service order", () => {
    const rows = [
      row("old-single", "2024-05-01T08:00:00Z"),
      row("thread-old", "2024-05-01T07:00:00Z", { thread_id: "t" }),
      row("new-single", "2024-05-01T09:00:00Z"),
      row("thread-new", "2024-05-01T12:00:00Z", { thread_id: "t" }),
    ];
    expect(groupIntoThreads(rows, new Set()).map((group) => group.latest_email.id)).toEqual([
      "thread-new",
      "new-single",
      "old-single",
    ]);
  });

  it("keeps rows without a thread apart and marks expanded threads", () => {
    const rows = [row("a", "2024-05-01T10:00:00Z"), row("b", "2024-05-01T10:00:00Z"), row("c", "2024-05-01T09:00:00Z", { thread_id: "t" })];
    const groups = groupIntoThreads(rows, new Set(["t"]));
    expect(groups.map((group) => [group.latest_email.id, group.is_expanded])).toEqual([
      ["a", false],
      ["b", false],
      ["c", true],
    ]);
  });
});
