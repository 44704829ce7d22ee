import { act, renderHook } from "@testing-library/react";
import { ROW_CLOCK_TICK_MS, useRowClock } from "./useRowClock";

function setHidden(hidden: boolean) {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
  document.dispatchEvent(new Event("visibilitychange"));
}

afterEach(() => {
  setHidden(false);
  vi.useRealTimers();
});

describe("row clock", () => {
  it("ticks every minute while shown, runs no timer while hidden, and catches up when shown again", () => {
    vi.useFakeTimers({ now: new Date("2026-03-02T10:00:00Z") });
    let renders = 0;
    const { result } = renderHook(() => {
      renders += 1;
      return useRowClock();
    });
    const start = result.current;
    act(() => vi.advanceTimersByTime(ROW_CLOCK_TICK_MS));
    expect(result.current - start).toBe(ROW_CLOCK_TICK_MS);

    act(() => setHidden(true));
    expect(vi.getTimerCount()).toBe(0);
    const rendersWhileHidden = renders;
    act(() => vi.advanceTimersByTime(10 * ROW_CLOCK_TICK_MS));
    expect(renders).toBe(rendersWhileHidden);

    act(() => setHidden(false));
    expect(result.current - start).toBe(11 * ROW_CLOCK_TICK_MS);
    expect(vi.getTimerCount()).toBe(1);
  });
});
