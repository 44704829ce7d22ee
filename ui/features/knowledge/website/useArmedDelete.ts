import { useCallback, useEffect, useRef, useState } from "react";

export const DELETE_ARMED_MS = 4000;

/** Delete in two clicks: the first arms the button for four seconds, a second one within them deletes. */
export function useArmedDelete(onDelete: (id: string) => void): { armed: string | null; click: (id: string) => void } {
  const [armed, setArmed] = useState<string | null>(null);
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(timer.current), []);
  const click = useCallback(
    (id: string) => {
      window.clearTimeout(timer.current);
      if (armed === id) {
        setArmed(null);
        onDelete(id);
        return;
      }
      setArmed(id);
      timer.current = window.setTimeout(() => setArmed(null), DELETE_ARMED_MS);
    },
    [armed, onDelete],
  );
  return { armed, click };
}
