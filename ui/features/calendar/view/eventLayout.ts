import type { CalendarEvent } from "../calendarRecords";
import { addDays, MINUTES_PER_DAY, parseEventTime, startOfDay, wallMinutes } from "./calendarDates";

/** Smallest drawn height, as a fraction of the day, so a short event stays readable and clickable. */
export const MIN_HEIGHT = 0.02;

/** One event's piece on one day of the time grid. */
export interface PlacedEvent {
  event: CalendarEvent;
  /** Fractions of the day column. */
  top: number;
  height: number;
  /** Side-by-side place among the events it overlaps. */
  column: number;
  columns: number;
  /** The piece starts or ends on another day (an event crossing midnight). */
  continuesBefore: boolean;
  continuesAfter: boolean;
}

interface Piece {
  event: CalendarEvent;
  from: number;
  to: number;
  continuesBefore: boolean;
  continuesAfter: boolean;
}

/** The event's time span on one local day in wall-clock minutes, or null when it does not touch that day. */
function pieceOnDay(event: CalendarEvent, day: Date): Piece | null {
  const dayStart = startOfDay(day);
  const nextDay = addDays(dayStart, 1);
  const start = parseEventTime(event.start);
  const end = parseEventTime(event.end);
  if (Number.isNaN(start.getTime()) || Number.isNaN(end.getTime())) return null;
  const zeroLength = end.getTime() <= start.getTime();
  if (start >= nextDay || (zeroLength ? start < dayStart : end <= dayStart)) return null;
  const continuesBefore = start < dayStart;
  const continuesAfter = end > nextDay;
  const from = continuesBefore ? 0 : wallMinutes(start);
  const to = end >= nextDay ? MINUTES_PER_DAY : wallMinutes(end);
  return { event, from, to: Math.max(to, from), continuesBefore, continuesAfter };
}

/**
 * The timed events of one day placed in the time grid: tops and heights on the wall clock (so
 * they line up with the hour cells on a daylight-saving day too), and overlapping events side
 * by side, each group of overlaps sharing its width evenly.
 */
export function layoutDay(events: readonly CalendarEvent[], day: Date): PlacedEvent[] {
  const pieces = events
    .filter((event) => !event.allDay)
    .map((event) => pieceOnDay(event, day))
    .filter((piece): piece is Piece => piece !== null)
    .sort((a, b) => a.from - b.from || b.to - a.to);

  const placed: PlacedEvent[] = [];
  let group: { piece: Piece; column: number }[] = [];
  let groupEnd = -1;
  const closeGroup = () => {
    const columns = Math.max(1, ...group.map((entry) => entry.column + 1));
    for (const { piece, column } of group) {
      placed.push({
        event: piece.event,
        top: piece.from / MINUTES_PER_DAY,
        height: Math.max((piece.to - piece.from) / MINUTES_PER_DAY, MIN_HEIGHT),
        column,
        columns,
        continuesBefore: piece.continuesBefore,
        continuesAfter: piece.continuesAfter,
      });
    }
    group = [];
  };

  for (const piece of pieces) {
    // A drawn box is at least MIN_HEIGHT tall, so boxes that would touch visually count as overlapping.
    const drawnEnd = Math.max(piece.to, piece.from + MIN_HEIGHT * MINUTES_PER_DAY);
    if (group.length > 0 && piece.from >= groupEnd) closeGroup();
    const columnEnds: number[] = [];
    for (const entry of group) {
      const end = Math.max(entry.piece.to, entry.piece.from + MIN_HEIGHT * MINUTES_PER_DAY);
      columnEnds[entry.column] = Math.max(columnEnds[entry.column] ?? -1, end);
    }
    let column = 0;
    while (columnEnds[column] !== undefined && columnEnds[column] > piece.from) column += 1;
    group.push({ piece, column });
    groupEnd = Math.max(groupEnd, drawnEnd);
  }
  closeGroup();
  return placed;
}

/** The all-day events on a day; their end is exclusive (a one-day event ends at the next midnight or names the same day). */
export function allDayEventsOn(events: readonly CalendarEvent[], day: Date): CalendarEvent[] {
  const dayStart = startOfDay(day);
  return events.filter((event) => {
    if (!event.allDay) return false;
    const start = startOfDay(parseEventTime(event.start));
    const end = startOfDay(parseEventTime(event.end));
    if (end <= start) return start.getTime() === dayStart.getTime();
    return start <= dayStart && dayStart < end;
  });
}

/** Every event touching a day (month view), all-day first, then by start. */
export function eventsOnDay(events: readonly CalendarEvent[], day: Date): CalendarEvent[] {
  const allDay = allDayEventsOn(events, day);
  const timed = events
    .filter((event) => !event.allDay && pieceOnDay(event, day) !== null)
    .sort((a, b) => parseEventTime(a.start).getTime() - parseEventTime(b.start).getTime());
  return [...allDay, ...timed];
}

export interface AgendaDay {
  day: Date;
  events: CalendarEvent[];
}

/** Events grouped by the local date they start on, days ascending, each day by start time. */
export function agendaDays(events: readonly CalendarEvent[]): AgendaDay[] {
  const byDay = new Map<number, CalendarEvent[]>();
  for (const event of events) {
    const start = parseEventTime(event.start);
    if (Number.isNaN(start.getTime())) continue;
    const key = startOfDay(start).getTime();
    byDay.set(key, [...(byDay.get(key) ?? []), event]);
  }
  return [...byDay.entries()]
    .sort(([a], [b]) => a - b)
    .map(([key, dayEvents]) => ({
      day: new Date(key),
      events: dayEvents.sort((a, b) => parseEventTime(a.start).getTime() - parseEventTime(b.start).getTime()),
    }));
}

/** An event shows when its calendar is selected, or when none is selected at all. */
export function filterByCalendars(events: readonly CalendarEvent[], selected: ReadonlySet<string>): CalendarEvent[] {
  if (selected.size === 0) return [...events];
  return events.filter((event) => selected.has(event.calendarId));
}

export const calendarPalette = ["#4285f4", "#0f766e", "#7c3aed", "#ea580c", "#16a34a", "#dc2626", "#0891b2", "#c026d3"] as const;

export function calendarColor(color: string | undefined, position: number): string {
  return color || calendarPalette[position % calendarPalette.length];
}
