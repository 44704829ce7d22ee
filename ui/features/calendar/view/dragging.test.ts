import { describe, expect, it } from "vitest";
import { dragChanged, dragTimes, pointerTime } from "./dragging";

const at = (hour: number, minute = 0, date = 18) => new Date(2026, 2, date, hour, minute);
const hhmm = (date: Date) => `${date.getDate()} ${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;

describe("pointer position in a day column", () => {
  // A 1440-pixel column: one pixel per minute, starting at y = 100.
  it.each([
    [100 + 9 * 60 + 55, { hour: 9, minute: 45 }],
    [100 + 9 * 60 + 7, { hour: 9, minute: 0 }],
    [100 + 9 * 60 + 8, { hour: 9, minute: 15 }],
    [100 - 40, { hour: 0, minute: 0 }],
    [100 + 1500, { hour: 23, minute: 45 }],
  ])("y=%i reads %o", (y, expected) => {
    expect(pointerTime(y, 100, 1440)).toEqual(expected);
  });
});

describe("drag results", () => {
  const meeting = { start: at(10), end: at(11) };

  it("moves to another day keeping the length", () => {
    const moved = dragTimes({ kind: "move", ...meeting }, new Date(2026, 2, 20), 14, 15);
    expect([hhmm(moved.start), hhmm(moved.end)]).toEqual(["20 14:15", "20 15:15"]);
  });

  it("top resize dragged below the end leaves 15 minutes ending at the old end", () => {
    const resized = dragTimes({ kind: "resize-top", ...meeting }, new Date(2026, 2, 18), 12, 30);
    expect([hhmm(resized.start), hhmm(resized.end)]).toEqual(["18 10:45", "18 11:00"]);
  });

  it("top resize stays on the event's own day whatever column the pointer is in", () => {
    const resized = dragTimes({ kind: "resize-top", ...meeting }, new Date(2026, 2, 19), 9, 30);
    expect(hhmm(resized.start)).toBe("18 09:30");
  });

  it("bottom resize above the start leaves 15 minutes from the start", () => {
    const resized = dragTimes({ kind: "resize-bottom", ...meeting }, new Date(2026, 2, 18), 9, 0);
    expect([hhmm(resized.start), hhmm(resized.end)]).toEqual(["18 10:00", "18 10:15"]);
  });

  it("bottom resize can stretch into the next day's column", () => {
    const resized = dragTimes({ kind: "resize-bottom", ...meeting }, new Date(2026, 2, 19), 1, 0);
    expect(hhmm(resized.end)).toBe("19 01:00");
  });

  it("sends nothing when the release lands on the same times", () => {
    expect(dragChanged({ kind: "move", ...meeting }, { start: at(10), end: at(11) })).toBe(false);
    expect(dragChanged({ kind: "move", ...meeting }, { start: at(10, 15), end: at(11, 15) })).toBe(true);
  });
});
