import { useCallback } from "react";
import { useApiQuery } from "@/core/data";
import { accountKeys } from "../queryKeys";
import { getLatestSync, getSyncWidgetState, updateSyncWidgetState, type LatestSync } from "./api";

interface SyncWidget {
  loaded: boolean;
  hidden: boolean;
  latestSync: LatestSync | undefined;
  /** Hides banner and card for good; the service keeps the flag. */
  hide: () => Promise<void>;
  /** Reads flag and latest sync again (a sync has just ended). */
  reload: () => Promise<void>;
}

async function loadWidget(signal: AbortSignal) {
  // A failure of either read counts as loaded with nothing.
  const [state, latestSync] = await Promise.all([
    getSyncWidgetState(signal).catch(() => ({ is_hidden: false })),
    getLatestSync(signal).catch(() => undefined),
  ]);
  return { hidden: state.is_hidden, latestSync };
}

/** The shared "hidden" flag and the latest sync, read once when the banner or card appears. */
export function useSyncWidget(): SyncWidget {
  const query = useApiQuery({ queryKey: accountKeys.syncWidget, queryFn: loadWidget });
  const { setData } = query;
  const hide = useCallback(async () => {
    setData((current) => current && { ...current, hidden: true });
    try {
      await updateSyncWidgetState(true);
    } catch (error) {
      console.warn("[SyncStatus] could not store the hidden flag:", error);
    }
  }, [setData]);
  return {
    loaded: query.data !== undefined,
    hidden: query.data?.hidden ?? false,
    latestSync: query.data?.latestSync,
    hide,
    reload: query.reload,
  };
}
