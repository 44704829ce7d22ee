import { createIntelligenceCache, INTELLIGENCE_TTL_MS } from "./dealIntelligenceCache";
import { announceAppModeChange } from "@/frame/appMode/modeChanges";
import { dealIntelligenceCache } from "./dealIntelligenceCache";
import { digitsOnly, dueLabel, emailPreview, probabilityFromText, receivedLabel, senderLabel, valueToSave, visibleSignals } from "./dealPanelRules";
import type { DealSignal } from "../dealRecords";

describe("the deal intelligence cache", () => {
  it("serves an entry for five minutes and drops it when read later", () => {
    let now = 1_000;
    const cache = createIntelligenceCache(() => now);
    cache.store("d1", { analysis: undefined, signals: [] });
    now += INTELLIGENCE_TTL_MS - 1;
    expect(cache.read("d1")).toBeDefined();
    now += 1;
    expect(cache.read("d1")).toBeUndefined();
    expect(cache.size).toBe(0);
  });

  it("is emptied when the app switches to the e-mail-only mode, and kept for the full mode", () => {
    dealIntelligenceCache.store("d1", { analysis: undefined, signals: [] });
    announceAppModeChange("full");
    expect(dealIntelligenceCache.read("d1")).toBeDefined();
    announceAppModeChange("email");
    expect(dealIntelligenceCache.size).toBe(0);
  });
});

describe("inline field rules", () => {
  it.each([
    ["12a3.4", "1234"],
    ["kr 45.000,-", "45000"],
    ["abc", ""],
  ])("the value field keeps the digits of %j in order", (typed, kept) => expect(digitsOnly(typed)).toBe(kept));

  it.each([
    { typed: "", stored: 5000, saved: undefined, why: "an emptied field saves nothing" },
    { typed: "5000", stored: 5000, saved: undefined, why: "an unchanged value saves nothing" },
    { typed: "7500", stored: 5000, saved: 7500, why: "a changed value is saved" },
    { typed: "100", stored: null, saved: 100, why: "a first value is saved" },
  ])("$why", ({ typed, stored, saved }) => expect(valueToSave(typed, stored)).toBe(saved));

  it.each([
    ["abc", 0],
    ["", 0],
    ["150", 100],
    ["-4", 0],
    ["42.6", 43],
  ])("probability %j reads as %d", (typed, read) => expect(probabilityFromText(typed)).toBe(read));
});

describe("what the panel shows", () => {
  const signal = (id: string, strength: number): DealSignal => ({ id, signalType: "urgency", signalStrength: strength, createdAt: "" });

  it("shows signals of strength 0.4 or more only", () => {
    expect(visibleSignals([signal("weak", 0.39), signal("edge", 0.4), signal("strong", 0.9)]).map((entry) => entry.id)).toEqual(["edge", "strong"]);
  });

  it("previews 80 characters of the snippet, text or tag-free HTML", () => {
    expect(emailPreview({ body: "<p>Hej   <b>Anna</b></p>\n<p>Tak</p>" })).toBe("Hej Anna Tak");
    expect(emailPreview({ snippet: "", bodyText: "x".repeat(81) })).toBe(`${"x".repeat(80)}...`);
    expect(emailPreview({ snippet: "Kort", bodyText: "lang" })).toBe("Kort");
  });

  it.each([
    { name: "Lene Holm", address: "lene@x.dk", shown: "Lene Holm" },
    { name: "", address: "lene@x.dk", shown: "lene" },
    { name: undefined, address: undefined, shown: "Unknown" },
  ])("names the sender $shown", ({ name, address, shown }) => expect(senderLabel(name, address, "Unknown")).toBe(shown));

  it("labels due dates and receipt days by calendar day", () => {
    const now = new Date(2026, 2, 10, 9, 0);
    expect(dueLabel("2026-03-10", now).kind).toBe("today");
    expect(dueLabel("2026-03-11", now).kind).toBe("tomorrow");
    expect(dueLabel("2026-03-09", now).kind).toBe("overdue");
    expect(dueLabel("2026-03-20", now).kind).toBe("date");
    expect(receivedLabel(new Date(2026, 2, 10, 0, 5).toISOString(), now).kind).toBe("time");
    expect(receivedLabel(new Date(2026, 2, 9, 23, 50).toISOString(), now).kind).toBe("yesterday");
    expect(receivedLabel(new Date(2026, 2, 4, 12).toISOString(), now).kind).toBe("weekday");
    expect(receivedLabel(new Date(2026, 2, 3, 12).toISOString(), now).kind).toBe("date");
    expect(receivedLabel("not a date", now).kind).toBe("none");
  });
});
