import { describe, expect, it } from "vitest";
import { overviewRange } from "./overviewRecords";

describe("overview period", () => {
  it.each([
    ["today on a Monday", "today", new Date(2026, 11, 14, 9), { start: "2026-12-14", end: "2026-12-14" }],
    ["the week on a Monday runs from the Tuesday before", "week", new Date(2026, 11, 14, 9), { start: "2026-12-08", end: "2026-12-14" }],
    ["the week across a month end", "week", new Date(2027, 0, 3, 23, 30), { start: "2026-12-28", end: "2027-01-03" }],
  ] as const)("%s", (_case, period, now, range) => {
    expect(overviewRange(period, now)).toEqual(range);
  });
});
