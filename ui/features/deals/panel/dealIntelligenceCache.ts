import { onAppModeChange } from "@/frame/appMode";
import type { DealAnalysis, DealSignal } from "../dealRecords";

export const INTELLIGENCE_TTL_MS = 300_000;

export interface DealIntelligence {
  analysis: DealAnalysis | undefined;
  signals: DealSignal[];
}

/**
 * The deal panel's memory of analyses and signals, per deal, for five minutes: reopening a deal
 * shows them without asking the service. An older entry is dropped when read.
 */
export function createIntelligenceCache(now: () => number = Date.now) {
  const entries = new Map<string, DealIntelligence & { storedAt: number }>();
  return {
    read(dealId: string): DealIntelligence | undefined {
      const entry = entries.get(dealId);
      if (!entry) return undefined;
      if (now() - entry.storedAt >= INTELLIGENCE_TTL_MS) {
        entries.delete(dealId);
        return undefined;
      }
      return { analysis: entry.analysis, signals: entry.signals };
    },
    store(dealId: string, intelligence: DealIntelligence) {
      entries.set(dealId, { ...intelligence, storedAt: now() });
    },
    drop(dealId: string) {
      entries.delete(dealId);
    },
    clear() {
      entries.clear();
    },
    get size() {
      return entries.size;
    },
  };
}

export type IntelligenceCache = ReturnType<typeof createIntelligenceCache>;

export const dealIntelligenceCache = createIntelligenceCache();

// Leaving the CRM leaves nothing of it in memory.
onAppModeChange((mode) => {
  if (mode === "email") dealIntelligenceCache.clear();
});
