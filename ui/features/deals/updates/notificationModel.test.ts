import { describe, expect, it } from "vitest";
import type { DealNotification } from "../dealRecords";
import { emptyCounts } from "../dealRecords";
import { ageLabel, countsAfterAccept, countsAfterDismiss, describeNotification, valueBadge } from "./notificationModel";

const texts = { newDealAdded: "New deal added", stageChanged: "Stage changed", health: "Health: " };

function notification(type: string, details: DealNotification["details"], extra: Partial<DealNotification> = {}): DealNotification {
  return { id: "n1", notificationType: type, dealId: "d1", dealTitle: "Deal", createdAt: "", actionRequired: false, details, ...extra };
}

describe("deal update descriptions", () => {
  it.each([
    ["suggestion with confidence", notification("stage_suggestion", { currentStage: "kontakt", suggestedStage: "aftale", confidence: 0.834 }), "Kontakt → Aftale (83%)"],
    ["change with only the new stage", notification("stage_changed", { toStage: "betaling" }), "→ Betaling"],
    ["change with only the old stage", notification("stage_auto_changed", { fromStage: "aftale" }), "Aftale →"],
    ["change with neither stage", notification("stage_changed", {}), "Stage changed"],
    ["change to lost keeps the key", notification("stage_changed", { fromStage: "forhandling", toStage: "tabt" }), "Forhandling → tabt"],
    ["new deal names the customer", notification("deal_created", {}, { customerName: "Kirk Cykler" }), "Kirk Cykler"],
    ["new deal without a customer", notification("deal_created", {}), "New deal added"],
    ["health alert", notification("health_alert", { healthScore: 31.6 }), "Health: 32%"],
  ])("%s", (_case, entry, expected) => {
    expect(describeNotification(entry, texts)).toBe(expected);
  });
});

describe("value badge", () => {
  it.each([
    [1_250_000, "1.3M kr"],
    [4_500, "5K kr"],
    [950, "950 kr"],
    [undefined, undefined],
    [0, undefined],
  ])("%s → %s", (value, expected) => {
    expect(valueBadge(value, "en-GB")).toBe(expected);
  });
});

describe("counts after an answer", () => {
  const counts = { ...emptyCounts, stageSuggestions: 2, healthAlerts: 1, stageChanges: 1, total: 4 };
  it("dismissing a suggestion lowers the total and the suggestion count", () => {
    expect(countsAfterDismiss(counts, "stage_suggestion")).toMatchObject({ total: 3, stageSuggestions: 1, healthAlerts: 1 });
  });
  it("dismissing a health alert lowers the total and the alert count", () => {
    expect(countsAfterDismiss(counts, "health_alert")).toMatchObject({ total: 3, stageSuggestions: 2, healthAlerts: 0 });
  });
  it("an auto change counts with the changes, and no count goes below zero", () => {
    expect(countsAfterDismiss({ ...emptyCounts }, "stage_auto_changed")).toEqual(emptyCounts);
    expect(countsAfterAccept(counts)).toMatchObject({ total: 3, stageSuggestions: 1 });
  });
});

describe("age", () => {
  const now = Date.parse("2026-03-10T12:00:00Z");
  const labels = { justNow: "Just now", minutes: " min", hours: "h" };
  it.each([
    ["2026-03-10T11:59:30Z", "Just now"],
    ["2026-03-10T11:15:00Z", "45 min"],
    ["2026-03-10T09:00:00Z", "3h"],
    ["2026-03-08T09:00:00Z", "8 Mar"],
  ])("%s → %s", (at, expected) => {
    expect(ageLabel(at, now, "en-GB", labels)).toBe(expected);
  });
});
