import { afterAll, describe, expect, it, vi } from "vitest";
import type { CalendarEvent } from "../calendarRecords";
import { agendaDays, allDayEventsOn, eventsOnDay, filterByCalendars, layoutDay, MIN_HEIGHT } from "./eventLayout";

const zone = vi.hoisted(() => {
  const env = (globalThis as unknown as { process: { env: Record<string, string | undefined> } }).process.env;
  const saved = env.TZ;
  env.TZ = "Europe/Copenhagen";
  return { env, saved };
});
afterAll(() => {
  zone.env.TZ = zone.saved;
});

/** An event between two local wall-clock times ("2026-03-18 09:00"). */
function event(id: string, start: string, end: string, extra: Partial<CalendarEvent> = {}): CalendarEvent {
  const toIso = (text: string) => {
    if (/^\d{4}-\d{2}-\d{2}$/.test(text)) return text;
    const [date, time] = text.split(" ");
    const [year, month, day] = date.split("-").map(Number);
    const [hour, minute] = time.split(":").map(Number);
    return new Date(year, month - 1, day, hour, minute).toISOString();
  };
  return { id, title: id, start: toIso(start), end: toIso(end), allDay: false, attendees: [], provider: "gmail", calendarId: "primary", ...extra };
}
const day = (text: string) => {
  const [year, month, date] = text.split("-").map(Number);
  return new Date(year, month - 1, date);
};
const placement = (events: CalendarEvent[], on: string) =>
  Object.fromEntries(layoutDay(events, day(on)).map((piece) => [piece.event.id, { column: piece.column, columns: piece.columns, top: piece.top, height: piece.height }]));

describe("time grid layout", () => {
  it("sets overlapping events side by side and leaves the others full width", () => {
    const shown = placement(
      [
        event("standup", "2026-03-18 09:00", "2026-03-18 10:00"),
        event("call", "2026-03-18 09:30", "2026-03-18 10:30"),
        event("review", "2026-03-18 10:00", "2026-03-18 11:00"),
        event("lunch", "2026-03-18 12:00", "2026-03-18 13:00"),
      ],
      "2026-03-18",
    );
    // review starts when standup ends, so it reuses standup's column within the same group.
    expect(shown.standup).toMatchObject({ column: 0, columns: 2 });
    expect(shown.call).toMatchObject({ column: 1, columns: 2 });
    expect(shown.review).toMatchObject({ column: 0, columns: 2 });
    expect(shown.lunch).toMatchObject({ column: 0, columns: 1, top: 720 / 1440, height: 60 / 1440 });
  });

  it("gives three events at the same time three columns", () => {
    const shown = placement(
      ["a", "b", "c"].map((id) => event(id, "2026-03-18 14:00", "2026-03-18 15:00")),
      "2026-03-18",
    );
    expect(new Set(Object.values(shown).map((entry) => entry.column))).toEqual(new Set([0, 1, 2]));
    expect(Object.values(shown).every((entry) => entry.columns === 3)).toBe(true);
  });

  it("draws a 10-minute event at the minimum height, and sets an event under that drawn box beside it", () => {
    const shown = placement([event("short", "2026-03-18 08:00", "2026-03-18 08:10"), event("next", "2026-03-18 08:15", "2026-03-18 09:00")], "2026-03-18");
    expect(shown.short.height).toBe(MIN_HEIGHT);
    expect(shown.short.top).toBeCloseTo(480 / 1440);
    // The short box is drawn until about 08:29, so the 08:15 event would be hidden under it.
    expect([shown.short.column, shown.next.column, shown.next.columns]).toEqual([0, 1, 2]);
  });

  it("splits an event across midnight into a piece on each day", () => {
    const late = event("release", "2026-03-18 22:00", "2026-03-19 02:00");
    const first = layoutDay([late], day("2026-03-18"));
    const second = layoutDay([late], day("2026-03-19"));
    expect(first).toHaveLength(1);
    expect(first[0]).toMatchObject({ top: 1320 / 1440, continuesAfter: true, continuesBefore: false });
    expect(first[0].height).toBeCloseTo(120 / 1440);
    expect(second[0]).toMatchObject({ top: 0, continuesBefore: true, continuesAfter: false });
    expect(second[0].height).toBeCloseTo(120 / 1440);
    expect(layoutDay([late], day("2026-03-20"))).toEqual([]);
  });

  it("does not list an event ending exactly at midnight on the next day", () => {
    const evening = event("evening", "2026-03-18 23:00", "2026-03-19 00:00");
    expect(layoutDay([evening], day("2026-03-19"))).toEqual([]);
    expect(layoutDay([evening], day("2026-03-18"))[0].height).toBeCloseTo(60 / 1440);
  });

  it("places events on the daylight-saving day by the wall clock, in line with the hour cells", () => {
    // 29 March 2026: Copenhagen jumps from 02:00 to 03:00.
    const shown = placement(
      [event("early", "2026-03-29 01:00", "2026-03-29 04:00"), event("noon", "2026-03-29 12:00", "2026-03-29 13:00")],
      "2026-03-29",
    );
    expect(shown.noon.top).toBe(720 / 1440);
    expect(shown.noon.height).toBeCloseTo(60 / 1440);
    expect(shown.early.top).toBe(60 / 1440);
    expect(shown.early.height).toBeCloseTo(180 / 1440);
  });

  it("keeps all-day events out of the time grid", () => {
    expect(layoutDay([event("holiday", "2026-03-18", "2026-03-19", { allDay: true })], day("2026-03-18"))).toEqual([]);
  });
});

describe("all-day row", () => {
  const trip = event("trip", "2026-03-18", "2026-03-21", { allDay: true });
  const single = event("holiday", "2026-03-18", "2026-03-18", { allDay: true });
  it.each([
    ["2026-03-17", []],
    ["2026-03-18", ["trip", "holiday"]],
    ["2026-03-20", ["trip"]],
    // The end date is exclusive.
    ["2026-03-21", []],
  ])("on %s shows %j", (on, ids) => {
    expect(allDayEventsOn([trip, single], day(on)).map((entry) => entry.id)).toEqual(ids);
  });

  it("lists all-day events first in a month day, then the timed ones by start", () => {
    const list = eventsOnDay([event("b", "2026-03-18 15:00", "2026-03-18 16:00"), event("a", "2026-03-18 08:00", "2026-03-18 09:00"), single], day("2026-03-18"));
    expect(list.map((entry) => entry.id)).toEqual(["holiday", "a", "b"]);
  });
});

describe("agenda", () => {
  it("groups by local date, so 00:30 local sits under its own day even though it is the day before in UTC", () => {
    const days = agendaDays([
      event("late", "2026-03-19 00:30", "2026-03-19 01:00"),
      event("second", "2026-03-18 14:00", "2026-03-18 15:00"),
      event("first", "2026-03-18 09:00", "2026-03-18 10:00"),
    ]);
    expect(days.map((entry) => [entry.day.getDate(), entry.events.map((item) => item.id)])).toEqual([
      [18, ["first", "second"]],
      [19, ["late"]],
    ]);
  });
});

describe("calendar filter", () => {
  const events = [event("work", "2026-03-18 09:00", "2026-03-18 10:00", { calendarId: "work" }), event("home", "2026-03-18 09:00", "2026-03-18 10:00", { calendarId: "home" })];
  it.each([
    [["work", "home"], ["work", "home"]],
    [["home"], ["home"]],
    // Nothing selected shows everything rather than an empty calendar.
    [[], ["work", "home"]],
  ])("selected %j shows %j", (selected, shown) => {
    expect(filterByCalendars(events, new Set(selected)).map((entry) => entry.id)).toEqual(shown);
  });
});
