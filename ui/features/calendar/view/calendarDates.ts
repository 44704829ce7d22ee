// Local-time date arithmetic of the calendar screen. Days are stepped with setDate so that a
// day keeps its wall-clock meaning across daylight-saving changes.

export type CalendarView = "day" | "week" | "month" | "agenda";
export const calendarViews: readonly CalendarView[] = ["day", "week", "month", "agenda"];

export const MINUTES_PER_DAY = 1440;

export function startOfDay(date: Date): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate());
}

export function endOfDay(date: Date): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate(), 23, 59, 59, 999);
}

export function addDays(date: Date, days: number): Date {
  const next = new Date(date);
  next.setDate(next.getDate() + days);
  return next;
}

export function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** Monday of the date's week (weeks begin on Monday). */
export function startOfWeek(date: Date): Date {
  const day = startOfDay(date);
  return addDays(day, -((day.getDay() + 6) % 7));
}

/** "2026-03-29" for a local date; the grouping key of the agenda. */
export function localDateKey(date: Date): string {
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** Minutes since local midnight on the wall clock. */
export function wallMinutes(date: Date): number {
  return date.getHours() * 60 + date.getMinutes() + date.getSeconds() / 60;
}

/** The day at a wall-clock time given in minutes since midnight. */
export function atMinutes(day: Date, minutes: number): Date {
  return new Date(day.getFullYear(), day.getMonth(), day.getDate(), 0, minutes);
}

/**
 * An event time from the service. A bare date ("2026-03-01", all-day events) is that local
 * day, not UTC midnight, which would land on the previous day west of Greenwich.
 */
export function parseEventTime(value: string): Date {
  const dateOnly = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  if (dateOnly) return new Date(Number(dateOnly[1]), Number(dateOnly[2]) - 1, Number(dateOnly[3]));
  return new Date(value);
}

/** The same day of the month in the month `step` months away, or that month's last day when it has fewer days. */
export function addMonthsKeepingDay(date: Date, step: number): Date {
  const target = new Date(date.getFullYear(), date.getMonth() + step, 1, date.getHours(), date.getMinutes());
  const lastDay = new Date(target.getFullYear(), target.getMonth() + 1, 0).getDate();
  target.setDate(Math.min(date.getDate(), lastDay));
  return target;
}

export interface DateRange {
  start: Date;
  end: Date;
}

export function viewRange(view: CalendarView, anchor: Date): DateRange {
  switch (view) {
    case "day":
      return { start: startOfDay(anchor), end: endOfDay(anchor) };
    case "week": {
      const monday = startOfWeek(anchor);
      return { start: monday, end: endOfDay(addDays(monday, 6)) };
    }
    case "month":
      return {
        start: new Date(anchor.getFullYear(), anchor.getMonth(), 1),
        end: endOfDay(new Date(anchor.getFullYear(), anchor.getMonth() + 1, 0)),
      };
    case "agenda":
      return { start: startOfDay(anchor), end: endOfDay(addDays(anchor, 30)) };
  }
}

/** Previous (-1) or next (+1) in the view; the agenda stays where it is. */
export function moveAnchor(view: CalendarView, anchor: Date, step: 1 | -1): Date {
  switch (view) {
    case "day":
      return addDays(anchor, step);
    case "week":
      return addDays(anchor, 7 * step);
    case "month":
      return addMonthsKeepingDay(anchor, step);
    case "agenda":
      return anchor;
  }
}

/** The days of the week or day view. */
export function visibleDays(view: CalendarView, anchor: Date): Date[] {
  if (view === "day") return [startOfDay(anchor)];
  const monday = startOfWeek(anchor);
  return Array.from({ length: 7 }, (_, index) => addDays(monday, index));
}

/** 42 days from the Monday on or before the first of the anchor's month. */
export function monthGrid(anchor: Date): Date[] {
  const first = startOfWeek(new Date(anchor.getFullYear(), anchor.getMonth(), 1));
  return Array.from({ length: 42 }, (_, index) => addDays(first, index));
}

/** "Ny": now with its minutes rounded up to a multiple of 30 (seconds ignored), for 30 minutes. */
export function newEventSlot(now: Date): DateRange {
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate(), now.getHours(), now.getMinutes());
  const extra = (30 - (start.getMinutes() % 30)) % 30;
  start.setMinutes(start.getMinutes() + extra);
  return { start, end: new Date(start.getTime() + 30 * 60_000) };
}

/** A click on an hour cell: that hour to the next one. */
export function hourCellSlot(day: Date, hour: number): DateRange {
  return { start: atMinutes(day, hour * 60), end: atMinutes(day, (hour + 1) * 60) };
}
