import { useEffect, useLayoutEffect, useRef } from "react";
import { listen } from "./bridge";

/**
 * Subscribes to a host event while the component is shown. Outside the host the subscription
 * fails and is ignored. The latest handler is always called, so it may change every render.
 */
export function useHostEvent(event: string, handlePayload: (payload: unknown) => void): void {
  const handlerRef = useRef(handlePayload);
  useLayoutEffect(() => {
    handlerRef.current = handlePayload;
  });

  useEffect(() => {
    let active = true;
    let unsubscribe: (() => void) | undefined;
    listen(event, (payload) => handlerRef.current(payload))
      .then((stop) => {
        if (active) unsubscribe = stop;
        else stop();
      })
      .catch(() => {});
    return () => {
      active = false;
      unsubscribe?.();
    };
  }, [event]);
}
