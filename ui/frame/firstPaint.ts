/**
 * Resolves once the browser has painted the static start frame of index.html. Waits on the
 * browser's own paint record (delivered even when the paint happened before the call) rather than
 * on timers, which test clocks may hold; a hidden window paints nothing, and an engine without
 * paint records has nothing to wait for.
 */
export function afterFirstPaint(): Promise<void> {
  if (document.hidden || !globalThis.PerformanceObserver?.supportedEntryTypes?.includes("paint")) return Promise.resolve();
  return new Promise((resolve) => {
    const observer = new PerformanceObserver((list) => {
      if (!list.getEntries().some((entry) => entry.name === "first-paint")) return;
      observer.disconnect();
      resolve();
    });
    observer.observe({ type: "paint", buffered: true });
    // Hidden before it could paint: nothing will be painted until it shows, so go on.
    document.addEventListener("visibilitychange", () => document.hidden && resolve(), { once: true });
  });
}
