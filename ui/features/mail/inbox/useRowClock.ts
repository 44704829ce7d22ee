import { useEffect, useState } from "react";
import { useDocumentVisible } from "@/core/data";

export const ROW_CLOCK_TICK_MS = 60_000;

/**
 * The time the rows' relative dates are written from, moved on every minute while the window is
 * shown. Hidden, no timer runs and nothing renders; shown again, it catches up at once.
 */
export function useRowClock(): number {
  const visible = useDocumentVisible();
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!visible) return;
    setNow(Date.now());
    const timer = window.setInterval(() => setNow(Date.now()), ROW_CLOCK_TICK_MS);
    return () => window.clearInterval(timer);
  }, [visible]);
  return now;
}
