import { useEffect, useState } from "react";

export const ACTIVE_INTERVAL_MS = 30_000;
export const IDLE_INTERVAL_MS = 120_000;
export const IDLE_AFTER_MS = 300_000;

/**
 * How often a dashboard widget reloads: every 30 s while the user is around, every 2 min once
 * nothing happened for 5 min. Focus, the window showing again, and the first mouse movement
 * and click after the widget appeared count as activity.
 */
export function useActivityInterval(): number {
  const [idle, setIdle] = useState(false);
  useEffect(() => {
    let timer = window.setTimeout(() => setIdle(true), IDLE_AFTER_MS);
    const handleActivity = () => {
      setIdle(false);
      window.clearTimeout(timer);
      timer = window.setTimeout(() => setIdle(true), IDLE_AFTER_MS);
    };
    const handleVisibility = () => {
      if (document.visibilityState === "visible") handleActivity();
    };
    window.addEventListener("focus", handleActivity);
    document.addEventListener("visibilitychange", handleVisibility);
    window.addEventListener("mousemove", handleActivity, { once: true });
    window.addEventListener("click", handleActivity, { once: true });
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener("focus", handleActivity);
      document.removeEventListener("visibilitychange", handleVisibility);
      window.removeEventListener("mousemove", handleActivity);
      window.removeEventListener("click", handleActivity);
    };
  }, []);
  return idle ? IDLE_INTERVAL_MS : ACTIVE_INTERVAL_MS;
}
