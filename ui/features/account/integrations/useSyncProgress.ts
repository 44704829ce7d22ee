import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { useApiQuery } from "@/core/data";
import { getSyncProgress, type SyncProgress } from "../api";
import { accountKeys } from "../queryKeys";

export const SYNC_PROGRESS_POLL_MS = 2000;
export const MAX_FAILED_POLLS = 3;
export const NETWORK_ERROR = "Network error";

export interface SyncProgressTracker {
  /** The integration type whose sync is followed, or null before the first sync. */
  type: string | null;
  progress: SyncProgress | null;
  polling: boolean;
  /** The sync's failure text, or "Network error" after three failed requests in a row. */
  error: string | null;
  networkError: boolean;
  start: (type: string) => void;
  /** Follows the same sync again after the polls gave up. */
  resume: () => void;
}

/**
 * Follows a full sync: one request at a time, the next 2 s after the previous answer, paused
 * while the window is hidden. A finished phase ends the polling; so do three failed requests
 * in a row (a success in between starts the count again).
 */
export function useSyncProgress(onCompleted?: () => void): SyncProgressTracker {
  const [type, setType] = useState<string | null>(null);
  const [run, setRun] = useState(0);
  const [polling, setPolling] = useState(false);
  const [networkError, setNetworkError] = useState(false);
  const failedPolls = useRef(0);
  const onCompletedRef = useRef(onCompleted);
  useLayoutEffect(() => {
    onCompletedRef.current = onCompleted;
  });

  const query = useApiQuery({
    queryKey: accountKeys.syncProgress(type, run),
    queryFn: async (signal) => {
      const progress = await getSyncProgress(type as string, signal);
      failedPolls.current = 0;
      return progress;
    },
    enabled: type !== null && polling,
    pollInterval: SYNC_PROGRESS_POLL_MS,
    onError: (error) => {
      failedPolls.current += 1;
      console.warn(`[SyncProgress] Poll failed (${failedPolls.current}/${MAX_FAILED_POLLS}):`, error);
      if (failedPolls.current >= MAX_FAILED_POLLS) {
        setPolling(false);
        setNetworkError(true);
      }
    },
  });
  const progress = query.data ?? null;

  useEffect(() => {
    if (!polling || !progress) return;
    if (progress.phase === "completed") {
      setPolling(false);
      onCompletedRef.current?.();
    } else if (progress.phase === "failed") {
      setPolling(false);
    }
  }, [polling, progress]);

  // Each run has its own cache entry, so following starts with no progress shown.
  const follow = useCallback((nextType: string) => {
    failedPolls.current = 0;
    setNetworkError(false);
    setType(nextType);
    setRun((count) => count + 1);
    setPolling(true);
  }, []);
  const resume = useCallback(() => {
    if (type !== null) follow(type);
  }, [follow, type]);

  let error: string | null = null;
  if (networkError) error = NETWORK_ERROR;
  else if (progress?.phase === "failed") error = progress.error || null;

  return { type, progress: networkError ? null : progress, polling, error, networkError, start: follow, resume };
}
