import type { Language } from "@/core/i18n";

/** The six pipeline stages, in pipeline order; "afsluttet" is won, "tabt" lost. */
export const dealStages = ["kontakt", "forhandling", "aftale", "betaling", "afsluttet", "tabt"] as const;
export type DealStage = (typeof dealStages)[number];

/** The simple board's merged column for "forhandling", "aftale" and "betaling"; never sent. */
export const IN_PROGRESS = "i_proces";
export type BoardColumnKey = DealStage | typeof IN_PROGRESS;

export const inProgressStages: readonly DealStage[] = ["forhandling", "aftale", "betaling"];

export const stageColors: Record<BoardColumnKey, string> = {
  kontakt: "#6B7280",
  forhandling: "#3B82F6",
  aftale: "#8B5CF6",
  betaling: "#F59E0B",
  afsluttet: "#10B981",
  tabt: "#EF4444",
  i_proces: "#3B82F6",
};

export const defaultStageProbabilities: Record<DealStage, number> = {
  kontakt: 20,
  forhandling: 50,
  aftale: 80,
  betaling: 95,
  afsluttet: 100,
  tabt: 0,
};

/** Labels on the board, where "afsluttet" reads "Completed". */
export const boardStageLabels: Record<Language, Record<BoardColumnKey, string>> = {
  da: { kontakt: "Kontakt", forhandling: "Forhandling", aftale: "Aftale", betaling: "Betaling", afsluttet: "Afsluttet", i_proces: "I proces", tabt: "Tabt" },
  en: { kontakt: "Contact", forhandling: "Negotiation", aftale: "Agreement", betaling: "Payment", afsluttet: "Completed", i_proces: "In progress", tabt: "Lost" },
  no: { kontakt: "Kontakt", forhandling: "Forhandling", aftale: "Avtale", betaling: "Betaling", afsluttet: "Avsluttet", i_proces: "I prosess", tabt: "Tapt" },
  sv: { kontakt: "Kontakt", forhandling: "Förhandling", aftale: "Avtal", betaling: "Betalning", afsluttet: "Avslutad", i_proces: "Pågående", tabt: "Förlorad" },
  de: { kontakt: "Kontakt", forhandling: "Verhandlung", aftale: "Vereinbarung", betaling: "Zahlung", afsluttet: "Abgeschlossen", i_proces: "In Bearbeitung", tabt: "Verloren" },
};

/** Labels outside the board (`stageLabels`): in English "afsluttet" is "Closed". */
export const stageLabels: Record<Language, Record<DealStage, string>> = {
  da: { ...boardStageLabels.da },
  en: { ...boardStageLabels.en, afsluttet: "Closed" },
  no: { ...boardStageLabels.no },
  sv: { ...boardStageLabels.sv },
  de: { ...boardStageLabels.de },
};

/** The Danish labels the deal updates use in every language; other keys show as they are. */
export function danishStageName(key: string): string {
  return key === "tabt" ? key : ((boardStageLabels.da as Record<string, string>)[key] ?? key);
}

export function isDealStage(value: unknown): value is DealStage {
  return typeof value === "string" && (dealStages as readonly string[]).includes(value);
}

export function isClosedStage(stage: DealStage): boolean {
  return stage === "afsluttet" || stage === "tabt";
}

/** The stage before or after in pipeline order among `order`; none past either end. */
export function neighbourColumn<T extends string>(order: readonly T[], current: T, step: 1 | -1): T | undefined {
  const index = order.indexOf(current);
  if (index < 0) return undefined;
  return order[index + step];
}
