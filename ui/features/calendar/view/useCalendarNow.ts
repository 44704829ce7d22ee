import { useEffect, useState } from "react";

/** The current time, renewed every minute so the now line and "today" keep up. */
export function useCalendarNow(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(new Date()), 60_000);
    return () => window.clearInterval(timer);
  }, []);
  return now;
}
