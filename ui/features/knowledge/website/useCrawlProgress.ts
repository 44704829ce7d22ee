import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { useApiQuery } from "@/core/data";
import { getWebsiteCrawlProgress, type CrawlProgress } from "../api";
import { knowledgeKeys } from "../queryKeys";

export const CRAWL_POLL_MS = 2000;
export const MAX_FAILED_CRAWL_POLLS = 3;
export const CRAWL_NETWORK_ERROR = "Network error";
export const CRAWL_FAILED = "Crawling failed";

export interface CrawlProgressOptions {
  sourceId: string | null;
  interval?: number;
  enabled?: boolean;
  onCompleted?: () => void;
  onFailed?: (message: string) => void;
}

export interface CrawlProgressPoller {
  progress: CrawlProgress | null;
  polling: boolean;
  gaveUp: boolean;
}

/**
 * Follows one source's crawl: a request at once, then one at a time after each answer, none
 * while the window is hidden. "completed" and "failed" end it; so do three failed requests in a
 * row ("Network error"), and a success in between starts the count again.
 */
export function useCrawlProgress({ sourceId, interval = CRAWL_POLL_MS, enabled = true, onCompleted, onFailed }: CrawlProgressOptions): CrawlProgressPoller {
  // Each source followed (again) is its own run, so no earlier progress shows.
  const [follow, setFollow] = useState({ sourceId, enabled, run: 1, stopped: false, gaveUp: false });
  if (follow.sourceId !== sourceId || follow.enabled !== enabled) {
    setFollow({ sourceId, enabled, run: follow.run + 1, stopped: false, gaveUp: false });
  }
  const { run, stopped, gaveUp } = follow;
  const stop = (givingUp: boolean) => setFollow((current) => (current.run === run ? { ...current, stopped: true, gaveUp: givingUp } : current));
  const failures = useRef({ run, count: 0 });
  const callbacks = useRef({ onCompleted, onFailed });
  useLayoutEffect(() => {
    callbacks.current = { onCompleted, onFailed };
  });

  const polling = sourceId !== null && enabled && !stopped;
  const query = useApiQuery({
    queryKey: knowledgeKeys.crawlProgress(sourceId, run),
    queryFn: async (signal) => {
      const progress = await getWebsiteCrawlProgress(sourceId as string, signal);
      failures.current = { run, count: 0 };
      return progress;
    },
    enabled: polling,
    pollInterval: interval,
    onError: (error) => {
      const count = failures.current.run === run ? failures.current.count + 1 : 1;
      failures.current = { run, count };
      console.warn(`[Website] Crawl progress failed (${count}/${MAX_FAILED_CRAWL_POLLS}):`, error);
      if (count >= MAX_FAILED_CRAWL_POLLS) {
        stop(true);
        callbacks.current.onFailed?.(CRAWL_NETWORK_ERROR);
      }
    },
  });
  const progress = query.data ?? null;

  useEffect(() => {
    if (!polling || !progress) return;
    if (progress.phase === "completed") {
      stop(false);
      callbacks.current.onCompleted?.();
    } else if (progress.phase === "failed") {
      stop(false);
      callbacks.current.onFailed?.(progress.error || CRAWL_FAILED);
    }
  }, [polling, progress]);

  return { progress: gaveUp || sourceId === null ? null : progress, polling, gaveUp };
}
