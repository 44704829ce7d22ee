import { useSyncExternalStore } from "react";

function subscribe(handleChange: () => void): () => void {
  window.addEventListener("online", handleChange);
  window.addEventListener("offline", handleChange);
  return () => {
    window.removeEventListener("online", handleChange);
    window.removeEventListener("offline", handleChange);
  };
}

/** Whether the web view reports a network connection; follows changes without a reload. */
export function useOnlineStatus(): boolean {
  return useSyncExternalStore(subscribe, () => navigator.onLine, () => true);
}
