import { useEffect, useRef } from "react";
import { useApiQuery } from "@/core/data";
import { getDrafts } from "@/features/mail";
import { getDailyBriefing, refreshDailyBriefing } from "../api";
import { dashboardKeys } from "../queryKeys";
import { countReadyDrafts, isEmptyBriefing, readDailyBriefing, type DailyBriefing } from "./briefingRecords";

export interface BriefingSources {
  getDailyBriefing: (signal?: AbortSignal) => Promise<unknown>;
  refreshDailyBriefing: (signal?: AbortSignal) => Promise<unknown>;
  getDrafts: (signal?: AbortSignal) => Promise<readonly { status: string; incoming_email_id: string }[]>;
}

const defaultSources: BriefingSources = { getDailyBriefing, refreshDailyBriefing, getDrafts };

/**
 * One load of the briefing with its ready-draft count. A cached answer that turns out empty is
 * refreshed once: the cache may predate the mail that arrived since.
 */
export async function loadBriefing(sources: BriefingSources, force: boolean, signal?: AbortSignal): Promise<DailyBriefing> {
  const countDrafts = () =>
    sources.getDrafts(signal).then(countReadyDrafts, (error: unknown) => {
      console.warn("[Briefing] draft count:", error);
      return undefined;
    });
  const [raw, count] = await Promise.all([force ? sources.refreshDailyBriefing(signal) : sources.getDailyBriefing(signal), countDrafts()]);
  const briefing = readDailyBriefing(raw, count);
  if (force || !briefing.cached || !isEmptyBriefing(briefing)) return briefing;
  const [fresh, freshCount] = await Promise.all([sources.refreshDailyBriefing(signal), countDrafts()]);
  return readDailyBriefing(fresh, freshCount);
}

/** The briefing; whenever `refreshKey` rises above 0 it reloads with a forced refresh. */
export function useDailyBriefing(refreshKey: number, sources: BriefingSources = defaultSources) {
  const forceNext = useRef(false);
  const query = useApiQuery({
    queryKey: dashboardKeys.briefing,
    queryFn: (signal) => {
      const force = forceNext.current;
      forceNext.current = false;
      return loadBriefing(sources, force, signal);
    },
    onError: (error) => console.warn("[Briefing] load failed:", error),
  });
  const { reload } = query;
  useEffect(() => {
    if (refreshKey <= 0) return;
    forceNext.current = true;
    void reload();
  }, [refreshKey, reload]);
  const refresh = () => {
    forceNext.current = true;
    return reload();
  };
  return { ...query, refresh };
}
