import { describe, expect, it } from "vitest";
import { displayedProbability, readDeal, type Deal } from "./dealRecords";

const now = Date.parse("2026-03-10T12:00:00Z");
const base: Deal = readDeal({ id: "d1", title: "Deal", stage: "kontakt", probability: 35, win_score: 80, last_analyzed_at: "2026-03-09T12:00:00Z" });

describe("displayed probability", () => {
  it.each([
    ["the user's own wins over a fresh score", { probabilityManuallySet: true }, 35],
    ["a fresh score wins when not set by hand", {}, 80],
    ["a score eight days old is ignored", { lastAnalyzedAt: "2026-03-02T12:00:00Z" }, 35],
    ["an unreadable analysis time counts as none", { lastAnalyzedAt: "yesterday" }, 35],
    ["no probability and no score gives 50", { probability: null, winScore: null }, 50],
    ["set by hand without a value gives 50", { probabilityManuallySet: true, probability: null }, 50],
  ])("%s", (_case, change, expected) => {
    expect(displayedProbability({ ...base, ...change }, now)).toBe(expected);
  });
});

describe("reading a deal", () => {
  it("keeps an unknown stage off the board's columns and a missing customer as none", () => {
    const deal = readDeal({ id: 7, title: "X", stage: "i_proces", priority: "urgent", customer: null });
    expect(deal).toMatchObject({ id: "7", stage: "kontakt", priority: "medium", customer: null, value: null });
  });
});
