import type { KeyValueStore } from "@/core/session";
import { dealStages, defaultStageProbabilities, isDealStage, type DealStage } from "../dealStages";
import type { ViewMode } from "./boardModel";

export type Currency = "DKK" | "EUR" | "NOK" | "SEK" | "USD";

export interface BoardSettings {
  stageProbabilities: Partial<Record<DealStage, number>>;
  aiAutomation: boolean;
  aiAutoUpdate: boolean;
  currency: Currency;
}

export const defaultBoardSettings: BoardSettings = {
  stageProbabilities: { ...defaultStageProbabilities },
  aiAutomation: true,
  aiAutoUpdate: true,
  currency: "DKK",
};

export const boardStorageKeys = {
  viewMode: "dealsViewMode",
  visibleStages: "visibleStages",
  settings: "dealsBoardSettings",
} as const;

const currencies: readonly Currency[] = ["DKK", "EUR", "NOK", "SEK", "USD"];

export function readViewMode(stored: string | null): ViewMode {
  return stored === "simple" ? "simple" : "advanced";
}

export function readVisibleStages(stored: string | null): DealStage[] {
  if (stored === null) return [...dealStages];
  try {
    const parsed: unknown = JSON.parse(stored);
    if (Array.isArray(parsed)) return parsed.filter(isDealStage);
  } catch {
    // falls through to every stage
  }
  return [...dealStages];
}

export function readBoardSettings(stored: string | null): BoardSettings {
  if (stored === null) return defaultBoardSettings;
  try {
    const parsed = JSON.parse(stored) as Partial<BoardSettings> | null;
    if (!parsed || typeof parsed !== "object") return defaultBoardSettings;
    const probabilities: Partial<Record<DealStage, number>> = {};
    for (const [stage, value] of Object.entries(parsed.stageProbabilities ?? {})) {
      if (isDealStage(stage) && typeof value === "number") probabilities[stage] = value;
    }
    return {
      stageProbabilities: probabilities,
      aiAutomation: parsed.aiAutomation !== false,
      aiAutoUpdate: parsed.aiAutoUpdate !== false,
      currency: currencies.includes(parsed.currency as Currency) ? (parsed.currency as Currency) : "DKK",
    };
  } catch {
    return defaultBoardSettings;
  }
}

/** The probability a drag applies on arriving in `stage`; none leaves it unchanged. */
export function probabilityOnDrop(settings: BoardSettings, stage: DealStage): number | undefined {
  if (!settings.aiAutomation || !settings.aiAutoUpdate) return undefined;
  return settings.stageProbabilities[stage];
}

/** What the settings dialog shows for `stage`: the stored value, else the stage's default. */
export function shownProbability(settings: BoardSettings, stage: DealStage): number {
  return settings.stageProbabilities[stage] ?? defaultStageProbabilities[stage];
}

/** A typed probability: read as an integer from its start, anything else 0, clamped to 0–100. */
export function readProbabilityInput(typed: string): number {
  const value = Number.parseInt(typed, 10);
  return Number.isNaN(value) ? 0 : Math.min(100, Math.max(0, value));
}

export const boardCurrencies = currencies;

export function storeBoardSettings(store: KeyValueStore, settings: BoardSettings): Promise<void> {
  return store.setItem(boardStorageKeys.settings, JSON.stringify(settings));
}

export async function loadBoardPreferences(store: KeyValueStore) {
  const [mode, visible, settings] = await Promise.all([
    store.getItem(boardStorageKeys.viewMode),
    store.getItem(boardStorageKeys.visibleStages),
    store.getItem(boardStorageKeys.settings),
  ]);
  return { viewMode: readViewMode(mode), visibleStages: readVisibleStages(visible), settings: readBoardSettings(settings) };
}
