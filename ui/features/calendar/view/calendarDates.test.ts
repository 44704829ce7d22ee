import { afterAll, describe, expect, it, vi } from "vitest";
import { moveAnchor, newEventSlot, viewRange, visibleDays, type CalendarView } from "./calendarDates";
import { viewTitle } from "./calendarFormat";

// Before the modules load: their date formats take the zone when they are made.
const zone = vi.hoisted(() => {
  const env = (globalThis as unknown as { process: { env: Record<string, string | undefined> } }).process.env;
  const saved = env.TZ;
  env.TZ = "Europe/Copenhagen";
  return { env, saved };
});
afterAll(() => {
  zone.env.TZ = zone.saved;
});

const local = (text: string) => {
  const [date, time = "00:00"] = text.split(" ");
  const [year, month, day] = date.split("-").map(Number);
  const [hour, minute] = time.split(":").map(Number);
  return new Date(year, month - 1, day, hour, minute);
};
const stamp = (date: Date) => `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, "0")}-${String(date.getDate()).padStart(2, "0")} ${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;

describe("view range", () => {
  it.each<[CalendarView, string, string, string]>([
    ["day", "2026-03-18 15:20", "2026-03-18 00:00", "2026-03-18 23:59"],
    // Wednesday: Monday to Sunday of that week.
    ["week", "2026-03-18 09:00", "2026-03-16 00:00", "2026-03-22 23:59"],
    // A Sunday belongs to the week that began six days earlier.
    ["week", "2026-03-22 09:00", "2026-03-16 00:00", "2026-03-22 23:59"],
    ["month", "2026-01-31 12:00", "2026-01-01 00:00", "2026-01-31 23:59"],
    ["agenda", "2026-03-18 12:00", "2026-03-18 00:00", "2026-04-17 23:59"],
  ])("%s around %s runs %s to %s", (view, anchor, start, end) => {
    const range = viewRange(view, local(anchor));
    expect(stamp(range.start)).toBe(start);
    expect(stamp(range.end)).toBe(end);
    expect(range.end.getSeconds()).toBe(59);
    expect(range.end.getMilliseconds()).toBe(999);
  });

  it("asks the month up to its last instant in UTC", () => {
    const range = viewRange("month", local("2026-01-31 12:00"));
    // Copenhagen is UTC+1 in winter.
    expect(range.end.toISOString()).toBe("2026-01-31T22:59:59.999Z");
    expect(range.start.toISOString()).toBe("2025-12-31T23:00:00.000Z");
  });
});

describe("navigation", () => {
  it.each<[CalendarView, string, 1 | -1, string]>([
    ["day", "2026-03-28 00:00", 1, "2026-03-29 00:00"],
    // Across the spring daylight-saving change a day is still one calendar day.
    ["day", "2026-03-29 00:00", 1, "2026-03-30 00:00"],
    ["week", "2026-03-25 00:00", -1, "2026-03-18 00:00"],
    ["month", "2026-03-31 00:00", -1, "2026-02-28 00:00"],
    ["month", "2026-01-31 00:00", 1, "2026-02-28 00:00"],
    ["month", "2026-01-15 00:00", 1, "2026-02-15 00:00"],
    ["month", "2026-12-10 00:00", 1, "2027-01-10 00:00"],
    ["agenda", "2026-03-18 00:00", 1, "2026-03-18 00:00"],
  ])("%s from %s by %i lands on %s", (view, anchor, step, expected) => {
    expect(stamp(moveAnchor(view, local(anchor), step))).toBe(expected);
  });

  it("shows February after moving a month from 31 January or back from 31 March", () => {
    for (const [from, step] of [["2026-01-31", 1], ["2026-03-31", -1]] as const) {
      const moved = moveAnchor("month", local(from), step);
      expect(viewTitle("month", moved, "")).toBe("Februar 2026");
    }
  });

  it("lays the week out from Monday", () => {
    const days = visibleDays("week", local("2026-03-19 10:00"));
    expect(days.map((day) => day.getDate())).toEqual([16, 17, 18, 19, 20, 21, 22]);
    expect(visibleDays("day", local("2026-03-19 10:00")).map(stamp)).toEqual(["2026-03-19 00:00"]);
  });
});

describe("titles", () => {
  it.each<[CalendarView, string, string]>([
    ["day", "2026-03-18 10:00", "Onsdag den 18. marts 2026"],
    ["week", "2026-03-18 10:00", "16 - 22 marts 2026"],
    ["week", "2026-03-31 10:00", "30. mar. - 5. apr."],
    ["month", "2026-03-18 10:00", "Marts 2026"],
    ["agenda", "2026-03-18 10:00", "Kommende begivenheder"],
  ])("%s view at %s reads %s", (view, anchor, title) => {
    expect(viewTitle(view, local(anchor), "Kommende begivenheder")).toBe(title);
  });
});

describe("the new event's proposed time", () => {
  it.each([
    ["2026-03-18 10:07", "2026-03-18 10:30", "2026-03-18 11:00"],
    ["2026-03-18 10:30", "2026-03-18 10:30", "2026-03-18 11:00"],
    ["2026-03-18 10:31", "2026-03-18 11:00", "2026-03-18 11:30"],
    ["2026-03-18 23:45", "2026-03-19 00:00", "2026-03-19 00:30"],
  ])("at %s it proposes %s to %s", (now, start, end) => {
    const slot = newEventSlot(local(now));
    expect(stamp(slot.start)).toBe(start);
    expect(stamp(slot.end)).toBe(end);
  });
});
