import { useLayoutEffect, type RefObject } from "react";

/** Calls back with the element's width now and whenever it changes. */
export function useWidth(ref: RefObject<HTMLElement | null>, onWidth: (width: number) => void, dependencies: readonly unknown[] = []): void {
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    onWidth(element.clientWidth);
    // Engines without the observer (test documents) measure once.
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => onWidth(element.clientWidth));
    observer.observe(element);
    return () => observer.disconnect();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, dependencies);
}
