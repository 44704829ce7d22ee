import { atMinutes, MINUTES_PER_DAY, startOfDay } from "./calendarDates";

export type DragKind = "move" | "resize-top" | "resize-bottom";

/** Where the pointer is in a day column: whole hour 0-23 and a quarter 0-45. */
export function pointerTime(y: number, columnTop: number, columnHeight: number): { hour: number; minute: number } {
  const minutes = ((y - columnTop) / columnHeight) * MINUTES_PER_DAY;
  const hour = Math.min(23, Math.max(0, Math.floor(minutes / 60)));
  const minute = Math.min(45, Math.max(0, Math.round((minutes - hour * 60) / 15) * 15));
  return { hour, minute };
}

export interface DragStart {
  kind: DragKind;
  start: Date;
  end: Date;
}

const QUARTER = 15 * 60_000;

/** The event's new times while it is dragged to `day` at hour:minute. */
export function dragTimes(drag: DragStart, day: Date, hour: number, minute: number): { start: Date; end: Date } {
  const at = (base: Date) => atMinutes(startOfDay(base), hour * 60 + minute);
  switch (drag.kind) {
    case "move": {
      const start = at(day);
      return { start, end: new Date(start.getTime() + (drag.end.getTime() - drag.start.getTime())) };
    }
    case "resize-top": {
      const start = at(drag.start);
      return start < drag.end ? { start, end: drag.end } : { start: new Date(drag.end.getTime() - QUARTER), end: drag.end };
    }
    case "resize-bottom": {
      const end = at(day);
      return end > drag.start ? { start: drag.start, end } : { start: drag.start, end: new Date(drag.start.getTime() + QUARTER) };
    }
  }
}

/** Whether a release changes anything worth sending. */
export function dragChanged(drag: DragStart, result: { start: Date; end: Date }): boolean {
  return result.start.getTime() !== drag.start.getTime() || result.end.getTime() !== drag.end.getTime();
}
