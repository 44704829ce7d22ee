import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { activityToListItem, readActivity, taskToListItem, readTask, type TaskListItem } from "./taskRecords";
import { daysUntil, groupItems, localDay, progressPercent, sectionsFor } from "./taskGroups";

function task(id: string, fields: Record<string, unknown> = {}): TaskListItem {
  return taskToListItem(readTask({ id, title: id, status: "pending", priority: "medium", ...fields }));
}

function titlesBySection(items: TaskListItem[], now: Date) {
  const groups = groupItems(items, now);
  return Object.fromEntries(Object.entries(groups).map(([key, list]) => [key, list.map((item) => item.id)]));
}

// Node reads TZ on every date operation, so one file can look at the same data from two zones.
function inZone(zone: string, body: () => void) {
  describe(`in ${zone}`, () => {
    beforeAll(() => {
      vi.stubEnv("TZ", zone);
    });
    afterAll(() => {
      vi.unstubAllEnvs();
    });
    body();
  });
}

const deadlines = [
  task("whole-day-28", { due_date: "2026-03-28" }),
  task("evening-28-utc", { due_date: "2026-03-28T22:30:00Z" }),
  task("early-29-utc", { due_date: "2026-03-29T06:30:00Z" }),
  task("undated"),
];

inZone("Europe/Copenhagen", () => {
  it("turns the day at local midnight", () => {
    const cases: [Date, Record<string, string[]>][] = [
      [new Date(2026, 2, 28, 23, 59), { overdue: [], today: ["whole-day-28", "evening-28-utc"], upcoming: ["early-29-utc", "undated"], completed: [] }],
      [new Date(2026, 2, 29, 0, 1), { overdue: ["whole-day-28", "evening-28-utc"], today: ["early-29-utc"], upcoming: ["undated"], completed: [] }],
    ];
    for (const [now, expected] of cases) expect(titlesBySection(deadlines, now), now.toString()).toEqual(expected);
  });

  it("counts the 23-hour day of the spring change as one day", () => {
    const justAfterMidnight = new Date(2026, 2, 29, 0, 30);
    expect(daysUntil("2026-03-30", justAfterMidnight)).toBe(1);
    expect(daysUntil("2026-03-30T21:59:00Z", new Date(2026, 2, 30, 0, 30))).toBe(0); // 23:59 on the 30th, summer time
    expect(daysUntil("2026-03-29T22:01:00Z", new Date(2026, 2, 29, 23, 30))).toBe(1); // 00:01 on the 30th
    expect(daysUntil("2026-10-26", new Date(2026, 9, 25, 23, 30))).toBe(1); // the 25-hour day
  });
});

inZone("America/Los_Angeles", () => {
  it("keeps a bare day on its own date west of Greenwich", () => {
    const day = localDay("2026-03-01");
    expect([day?.getFullYear(), day?.getMonth(), day?.getDate()]).toEqual([2026, 2, 1]);
  });

  it("puts an instant on the day it falls on here", () => {
    // 22:30 UTC on the 28th is the afternoon of the 28th here; 06:30 UTC on the 29th is still the 28th's evening.
    const evening = new Date(2026, 2, 28, 23, 59);
    expect(titlesBySection(deadlines, evening)).toEqual({
      overdue: [],
      today: ["whole-day-28", "evening-28-utc", "early-29-utc"],
      upcoming: ["undated"],
      completed: [],
    });
  });
});

describe("grouping rules", () => {
  const now = new Date(2026, 5, 10, 12, 0);

  it("puts a completed item in Completed even when its day has passed, and an undated one in Upcoming", () => {
    const groups = groupItems([task("done-yesterday", { due_date: "2026-06-09", status: "completed" }), task("no-date")], now);
    expect(groups.completed.map((item) => item.id)).toEqual(["done-yesterday"]);
    expect(groups.overdue).toEqual([]);
    expect(groups.upcoming.map((item) => item.id)).toEqual(["no-date"]);
  });

  it("orders a day's items by priority and keeps list order within a priority", () => {
    const items = [
      task("low", { due_date: "2026-06-10", priority: "low" }),
      task("urgent", { due_date: "2026-06-10", priority: "urgent" }),
      task("odd", { due_date: "2026-06-10", priority: "someday" }),
      task("medium-a", { due_date: "2026-06-10" }),
      task("medium-b", { due_date: "2026-06-10" }),
    ];
    expect(groupItems(items, now).today.map((item) => item.id)).toEqual(["urgent", "medium-a", "medium-b", "low", "odd"]);
  });

  it("shows the sections of each filter, Overdue only when it has items", () => {
    const calm = groupItems([task("today", { due_date: "2026-06-10" })], now);
    const late = groupItems([task("late", { due_date: "2026-06-01" })], now);
    const keys = (filter: Parameters<typeof sectionsFor>[0], groups: ReturnType<typeof groupItems>) => sectionsFor(filter, groups).map((section) => section.key);
    expect(keys("today", calm)).toEqual(["today"]);
    expect(keys("today", late)).toEqual(["overdue", "today"]);
    expect(keys("all", calm)).toEqual(["today", "upcoming", "completed"]);
    expect(keys("upcoming", late)).toEqual(["upcoming"]);
    expect(keys("completed", late)).toEqual(["completed"]);
  });

  it("shows the share of completed items, rounded", () => {
    const items = Array.from({ length: 10 }, (_, index) => task(`t${index}`, { status: index < 3 ? "completed" : "pending" }));
    expect(progressPercent(items)).toBe(30);
    expect(progressPercent([])).toBe(0);
  });
});

describe("deal activities in the list", () => {
  it("reads a deadline as High and names the deal when there is no description", () => {
    const deadline = activityToListItem(readActivity({ id: "a1", activity_type: "deadline", title: "Tilbud", due_date: "2026-06-10", deal_title: "Webshop" }));
    expect(deadline).toMatchObject({ priority: "high", description: "Deal: Webshop", source: "activity", category: "deadline" });
    const call = activityToListItem(readActivity({ id: "a2", activity_type: "call", title: "Ring", due_date: "2026-06-10", status: "completed" }));
    expect(call).toMatchObject({ priority: "medium", status: "completed" });
    expect(groupItems([deadline], new Date(2026, 5, 10, 9)).today).toEqual([deadline]);
  });

  it("places an activity with a time on its own local day", () => {
    const late = activityToListItem(readActivity({ id: "a3", activity_type: "meeting", title: "Møde", due_date: "2026-06-10", due_time: "23:30" }));
    expect(groupItems([late], new Date(2026, 5, 10, 23, 0)).today).toEqual([late]);
  });
});
