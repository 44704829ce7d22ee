import { describe, expect, it } from "vitest";
import { supportedLanguages } from "@/core/i18n";
import { boardStageLabels, dealStages, defaultStageProbabilities, stageColors, stageLabels } from "./dealStages";

describe("deal stages", () => {
  it("keep the pipeline order, colours and default probabilities", () => {
    expect(dealStages).toEqual(["kontakt", "forhandling", "aftale", "betaling", "afsluttet", "tabt"]);
    expect(dealStages.map((stage) => [stageColors[stage], defaultStageProbabilities[stage]])).toEqual([
      ["#6B7280", 20], ["#3B82F6", 50], ["#8B5CF6", 80], ["#F59E0B", 95], ["#10B981", 100], ["#EF4444", 0],
    ]);
    expect(stageColors.i_proces).toBe("#3B82F6");
  });

  it.each([
    ["da", "Forhandling", "Afsluttet", "I proces", "Tabt"],
    ["en", "Negotiation", "Completed", "In progress", "Lost"],
    ["no", "Forhandling", "Avsluttet", "I prosess", "Tapt"],
    ["sv", "Förhandling", "Avslutad", "Pågående", "Förlorad"],
    ["de", "Verhandlung", "Abgeschlossen", "In Bearbeitung", "Verloren"],
  ] as const)("board labels in %s", (language, negotiation, completed, inProgress, lost) => {
    const labels = boardStageLabels[language];
    expect([labels.forhandling, labels.afsluttet, labels.i_proces, labels.tabt]).toEqual([negotiation, completed, inProgress, lost]);
  });

  it("names the won stage Closed outside the board in English only", () => {
    expect(stageLabels.en.afsluttet).toBe("Closed");
    expect(supportedLanguages.filter((language) => language !== "en").map((language) => stageLabels[language].afsluttet)).toEqual(
      supportedLanguages.filter((language) => language !== "en").map((language) => boardStageLabels[language].afsluttet),
    );
  });
});
