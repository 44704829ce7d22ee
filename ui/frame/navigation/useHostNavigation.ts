import { useEffect, useRef } from "react";
import { useNavigate } from "react-router-dom";
import { listen } from "@/frame/host/bridge";

export const NAVIGATE_TO_EVENT = "navigate-to";

/**
 * The native menu and tray send "navigate-to" with a UI path; it becomes the current route.
 * Lives as long as the UI; outside the host the subscription fails and is ignored.
 */
export function useHostNavigation(): void {
  const navigate = useNavigate();
  const navigateRef = useRef(navigate);

  useEffect(() => {
    navigateRef.current = navigate;
  });

  useEffect(() => {
    let unsubscribe: (() => void) | undefined;
    let active = true;
    listen(NAVIGATE_TO_EVENT, (payload) => {
      if (typeof payload === "string") navigateRef.current(payload);
    })
      .then((stop) => {
        if (active) unsubscribe = stop;
        else stop();
      })
      .catch(() => {});
    return () => {
      active = false;
      unsubscribe?.();
    };
  }, []);
}
