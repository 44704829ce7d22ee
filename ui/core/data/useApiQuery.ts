import { useCallback, useEffect, useLayoutEffect, useRef } from "react";
import { hashKey, useQuery, useQueryClient, type QueryKey } from "@tanstack/react-query";
import { useReportApiError } from "./DataProvider";
import { useDocumentVisible } from "./useDocumentVisible";

export interface ApiQueryOptions<T> {
  /** Where the answer lives in the shared cache; see `queryKeys.ts` for the convention. */
  queryKey: QueryKey;
  /** One request through the feature's `api.ts`; pass the signal on so a dropped load is cancelled. */
  queryFn: (signal: AbortSignal) => Promise<T>;
  /** Loads only while true; when it turns false the last data stays and polling stops. */
  enabled?: boolean;
  /**
   * Loads again this many milliseconds after each answer, one request at a time. Polling stops
   * while the window is hidden and catches up at once when it shows again.
   */
  pollInterval?: number;
  /** Shows a failure in the one error toast, with this text when the failure has none of its own. */
  errorMessage?: string;
  /** Called once with every failure of this observer's current key (logging, counting). */
  onError?: (error: unknown) => void;
}

export type DataUpdate<T> = T | ((current: T | undefined) => T | undefined);

export interface ApiQuery<T> {
  data: T | undefined;
  /** The last failure, cleared by the next successful load. */
  error: unknown;
  /** A request for this key is running (the first load or a reload). */
  loading: boolean;
  /** Loads again; a running load is cancelled and its answer dropped. */
  reload: () => Promise<void>;
  /** Loads again unless a load is running (periodic and program-wide refreshes). */
  reloadIfIdle: () => Promise<void>;
  /** Changes the cached answer locally (optimistic changes, appended pages). */
  setData: (update: DataUpdate<T>) => void;
}

/**
 * The one way a screen reads server data: a TanStack query over the shared cache. Answers of
 * a key that is no longer asked for never reach the screen, and a changed key cancels the
 * request that nobody waits for anymore.
 */
export function useApiQuery<T>(options: ApiQueryOptions<T>): ApiQuery<T> {
  const { queryKey, queryFn, enabled = true, pollInterval, errorMessage } = options;
  const client = useQueryClient();
  const reportError = useReportApiError();
  const visible = useDocumentVisible();
  const polling = Boolean(pollInterval) && enabled;

  const queryFnRef = useRef(queryFn);
  const onErrorRef = useRef(options.onError);
  useLayoutEffect(() => {
    queryFnRef.current = queryFn;
    onErrorRef.current = options.onError;
  });

  const result = useQuery<T>({
    queryKey,
    queryFn: ({ signal }) => queryFnRef.current(signal),
    enabled,
    // No timer at all while hidden; showing again asks at once.
    refetchInterval: polling && visible ? pollInterval : false,
  });

  // Failures are reported once per observer, and only those of the key it asks for now: an
  // answer cached from before this key was asked for is not news.
  const hash = hashKey(queryKey);
  const watchRef = useRef({ hash, since: Date.now(), reported: 0 });
  if (watchRef.current.hash !== hash) watchRef.current = { hash, since: Date.now(), reported: 0 };
  const { error, errorUpdatedAt } = result;
  useEffect(() => {
    const watch = watchRef.current;
    if (!error || errorUpdatedAt < watch.since || errorUpdatedAt === watch.reported) return;
    watch.reported = errorUpdatedAt;
    onErrorRef.current?.(error);
    if (errorMessage !== undefined) reportError(error, errorMessage);
  }, [error, errorUpdatedAt, errorMessage, reportError]);

  const keyRef = useRef(queryKey);
  keyRef.current = queryKey;
  const { refetch } = result;
  const reload = useCallback(async () => {
    // A first load would be joined rather than restarted; the answer must not predate this call.
    client.getQueryCache().find({ queryKey: keyRef.current, exact: true })?.cancel({ silent: true });
    await refetch();
  }, [client, refetch]);
  const reloadIfIdle = useCallback(async () => {
    await refetch({ cancelRefetch: false });
  }, [refetch]);

  // A poll that was paused while hidden catches up as soon as the window shows again.
  const wasVisible = useRef(visible);
  useEffect(() => {
    const shown = visible && !wasVisible.current;
    wasVisible.current = visible;
    if (shown && polling) void reloadIfIdle();
  }, [visible, polling, reloadIfIdle]);

  const setData = useCallback(
    (update: DataUpdate<T>) => {
      client.setQueryData<T>(keyRef.current, update as T | ((current: T | undefined) => T | undefined));
    },
    [client],
  );

  return {
    data: result.data,
    error: result.error ?? undefined,
    loading: result.isFetching,
    reload,
    reloadIfIdle,
    setData,
  };
}
