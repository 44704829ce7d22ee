import { useEffect, useLayoutEffect, useRef } from "react";

/** Window-wide "reload your data" signal; the inbox and the dashboard listen for it. */
export const GLOBAL_REFRESH_EVENT = "norva:global-refresh";

export interface GlobalRefreshDetail {
  type: "global";
  /** Short name of the sender, e.g. "network-error-retry". */
  source: string;
}

export function dispatchGlobalRefresh(source: string): void {
  const detail: GlobalRefreshDetail = { type: "global", source };
  window.dispatchEvent(new CustomEvent<GlobalRefreshDetail>(GLOBAL_REFRESH_EVENT, { detail }));
}

/** Calls `handleRefresh` on every global refresh signal while the component is mounted. */
export function useGlobalRefresh(handleRefresh: (detail: GlobalRefreshDetail) => void): void {
  const handlerRef = useRef(handleRefresh);
  useLayoutEffect(() => {
    handlerRef.current = handleRefresh;
  });
  useEffect(() => {
    const handleEvent = (event: Event) => {
      handlerRef.current((event as CustomEvent<GlobalRefreshDetail>).detail);
    };
    window.addEventListener(GLOBAL_REFRESH_EVENT, handleEvent);
    return () => window.removeEventListener(GLOBAL_REFRESH_EVENT, handleEvent);
  }, []);
}
