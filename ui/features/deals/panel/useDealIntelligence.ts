import { useCallback, useEffect, useRef, useState } from "react";
import { getDealAnalysis, getDealSignals, triggerDealAnalysis } from "../api";
import { dealIntelligenceCache, type DealIntelligence, type IntelligenceCache } from "./dealIntelligenceCache";

export interface IntelligenceState {
  intelligence: DealIntelligence | undefined;
  loading: boolean;
  analyzing: boolean;
  failed: boolean;
}

async function fetchIntelligence(dealId: string): Promise<DealIntelligence> {
  const [analysis, signals] = await Promise.all([getDealAnalysis(dealId), getDealSignals(dealId, 10)]);
  return { analysis, signals };
}

/**
 * The panel's analysis and signals: from the cache while it is fresh, else from the service
 * (stored for next time). Running the analysis always asks the service. Answers for a deal no
 * longer shown are dropped.
 */
export function useDealIntelligence(dealId: string, cache: IntelligenceCache = dealIntelligenceCache) {
  const [state, setState] = useState<IntelligenceState>(() => {
    const cached = cache.read(dealId);
    return { intelligence: cached, loading: !cached, analyzing: false, failed: false };
  });
  const current = useRef(dealId);
  current.current = dealId;

  const load = useCallback(async () => {
    const cached = cache.read(dealId);
    if (cached) {
      setState({ intelligence: cached, loading: false, analyzing: false, failed: false });
      return;
    }
    setState((previous) => ({ ...previous, intelligence: undefined, loading: true, failed: false }));
    try {
      const fresh = await fetchIntelligence(dealId);
      cache.store(dealId, fresh);
      if (current.current === dealId) setState({ intelligence: fresh, loading: false, analyzing: false, failed: false });
    } catch (error) {
      console.error("[DealIntelligence] Loading failed:", error);
      if (current.current === dealId) setState({ intelligence: undefined, loading: false, analyzing: false, failed: true });
    }
  }, [dealId, cache]);

  useEffect(() => {
    void load();
  }, [load]);

  const analyze = useCallback(async () => {
    cache.drop(dealId);
    setState((previous) => ({ ...previous, analyzing: true, failed: false }));
    try {
      await triggerDealAnalysis(dealId);
      const fresh = await fetchIntelligence(dealId);
      cache.store(dealId, fresh);
      if (current.current === dealId) setState({ intelligence: fresh, loading: false, analyzing: false, failed: false });
    } catch (error) {
      console.error("[DealIntelligence] Analysis failed:", error);
      if (current.current === dealId) setState({ intelligence: undefined, loading: false, analyzing: false, failed: true });
    }
  }, [dealId, cache]);

  return { ...state, retry: load, analyze };
}
