import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";

export interface QueryOptions {
  /** Loads only while true; when it turns false the last data stays and polling stops. */
  enabled?: boolean;
  /** Loads again this many milliseconds after each finished load (one request at a time). */
  pollInterval?: number;
  /** Skips poll ticks while the document is hidden and polls at once when it shows again. */
  pauseWhenHidden?: boolean;
  /** Called with every failure that was not dropped as stale. */
  onError?: (error: unknown) => void;
}

export type DataUpdate<T> = T | undefined | ((current: T | undefined) => T | undefined);

export interface QueryState<T> {
  data: T | undefined;
  /** The last failure, cleared by the next successful load. */
  error: unknown;
  loading: boolean;
  /** Starts a new load; an answer of an older load that is still running is dropped. */
  reload: () => Promise<void>;
  /** Reloads unless a load is running (periodic and program-wide refreshes). */
  reloadIfIdle: () => Promise<void>;
  /** Replaces the data locally (optimistic updates, appending pages). */
  setData: (update: DataUpdate<T>) => void;
  /** Changes whenever a new load starts; lets callers drop their own stale follow-up answers. */
  generation: number;
}

/**
 * The one loading mechanism for server data: loads when the key changes, cancels the previous
 * request, drops answers that arrive after a newer load started, and optionally polls.
 */
export function useQuery<T>(
  load: (signal: AbortSignal) => Promise<T>,
  key: readonly unknown[],
  options: QueryOptions = {},
): QueryState<T> {
  const { enabled = true, pollInterval, pauseWhenHidden = false } = options;
  const [data, setDataState] = useState<T | undefined>(undefined);
  const [error, setError] = useState<unknown>(undefined);
  const [loading, setLoading] = useState(enabled);
  const [generation, setGeneration] = useState(0);

  const loadRef = useRef(load);
  const onErrorRef = useRef(options.onError);
  useLayoutEffect(() => {
    loadRef.current = load;
    onErrorRef.current = options.onError;
  });

  const generationRef = useRef(0);
  const controllerRef = useRef<AbortController | null>(null);
  const inFlightRef = useRef(false);
  const [settledCount, setSettledCount] = useState(0);

  const run = useCallback(async () => {
    controllerRef.current?.abort();
    const controller = new AbortController();
    controllerRef.current = controller;
    const current = ++generationRef.current;
    inFlightRef.current = true;
    setGeneration(current);
    setLoading(true);
    try {
      const value = await loadRef.current(controller.signal);
      if (current !== generationRef.current) return;
      setDataState(value);
      setError(undefined);
    } catch (failure) {
      if (current !== generationRef.current) return;
      setError(failure);
      onErrorRef.current?.(failure);
    } finally {
      if (current === generationRef.current) {
        inFlightRef.current = false;
        setLoading(false);
        setSettledCount((count) => count + 1);
      }
    }
  }, []);

  const reloadIfIdle = useCallback(async () => {
    if (inFlightRef.current) return;
    await run();
  }, [run]);

  // Load on mount and whenever the key changes.
  useEffect(() => {
    if (!enabled) {
      // Nothing of a running load may land after the query was switched off.
      generationRef.current++;
      controllerRef.current?.abort();
      inFlightRef.current = false;
      setLoading(false);
      return;
    }
    void run();
  }, [enabled, run, ...key]);

  // Poll: the next load is scheduled when the previous one has settled.
  useEffect(() => {
    if (!enabled || !pollInterval) return;
    const timer = window.setTimeout(() => {
      if (pauseWhenHidden && document.hidden) return;
      void reloadIfIdle();
    }, pollInterval);
    return () => window.clearTimeout(timer);
  }, [enabled, pollInterval, pauseWhenHidden, settledCount, reloadIfIdle]);

  // A hidden document paused the poll: catch up as soon as it shows again.
  useEffect(() => {
    if (!enabled || !pollInterval || !pauseWhenHidden) return;
    const handleVisibilityChange = () => {
      if (!document.hidden) void reloadIfIdle();
    };
    document.addEventListener("visibilitychange", handleVisibilityChange);
    return () => document.removeEventListener("visibilitychange", handleVisibilityChange);
  }, [enabled, pollInterval, pauseWhenHidden, reloadIfIdle]);

  useEffect(
    () => () => {
      generationRef.current++;
      controllerRef.current?.abort();
    },
    [],
  );

  const setData = useCallback((update: DataUpdate<T>) => {
    setDataState((current) =>
      typeof update === "function" ? (update as (value: T | undefined) => T | undefined)(current) : update,
    );
  }, []);

  return { data, error, loading, reload: run, reloadIfIdle, setData, generation };
}
