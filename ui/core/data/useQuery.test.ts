import { act, renderHook } from "@testing-library/react";
import { useQuery, type QueryOptions } from "./useQuery";

interface Pending<T> {
  resolve: (value: T) => void;
  reject: (error: unknown) => void;
  signal: AbortSignal;
}

/** A loader whose answers the test releases one by one, in any order. */
function controlledLoader<T>() {
  const calls: Pending<T>[] = [];
  const load = vi.fn(
    (signal: AbortSignal) =>
      new Promise<T>((resolve, reject) => {
        calls.push({ resolve, reject, signal });
      }),
  );
  return { load, calls };
}

async function settle() {
  await act(async () => {
    await Promise.resolve();
  });
}

function renderQuery<T>(load: (signal: AbortSignal) => Promise<T>, key: unknown[], options?: QueryOptions) {
  return renderHook(
    ({ queryKey, queryOptions }) => useQuery(load, queryKey, queryOptions),
    { initialProps: { queryKey: key, queryOptions: options } },
  );
}

describe("useQuery", () => {
  afterEach(() => vi.useRealTimers());

  it("loads on mount and exposes data, then error, clearing the other", async () => {
    const { load, calls } = controlledLoader<string>();
    const { result } = renderQuery(load, ["a"]);
    expect(result.current.loading).toBe(true);

    await act(async () => calls[0].resolve("first"));
    expect(result.current).toMatchObject({ data: "first", error: undefined, loading: false });

    const failure = new Error("boom");
    act(() => void result.current.reload());
    await act(async () => calls[1].reject(failure));
    expect(result.current).toMatchObject({ data: "first", error: failure, loading: false });

    act(() => void result.current.reload());
    await act(async () => calls[2].resolve("third"));
    expect(result.current).toMatchObject({ data: "third", error: undefined });
  });

  it("drops the answer of an older load that arrives after a newer one started, and cancels it", async () => {
    const { load, calls } = controlledLoader<string>();
    const { result, rerender } = renderQuery(load, ["ab"]);
    rerender({ queryKey: ["abc"], queryOptions: undefined });
    expect(calls).toHaveLength(2);
    expect(calls[0].signal.aborted).toBe(true);

    await act(async () => calls[1].resolve("for abc"));
    await act(async () => calls[0].resolve("for ab"));
    expect(result.current.data).toBe("for abc");
    expect(result.current.loading).toBe(false);
  });

  it("reports failures of the current load only", async () => {
    const { load, calls } = controlledLoader<string>();
    const onError = vi.fn();
    const { rerender } = renderQuery(load, [1], { onError });
    rerender({ queryKey: [2], queryOptions: { onError } });
    await act(async () => calls[0].reject(new Error("stale")));
    expect(onError).not.toHaveBeenCalled();
    await act(async () => calls[1].reject(new Error("current")));
    expect(onError).toHaveBeenCalledWith(new Error("current"));
  });

  it("does not load while disabled and keeps the last data when switched off", async () => {
    const { load, calls } = controlledLoader<string>();
    const { result, rerender } = renderQuery(load, ["k"], { enabled: false });
    expect(calls).toHaveLength(0);
    expect(result.current.loading).toBe(false);

    rerender({ queryKey: ["k"], queryOptions: { enabled: true } });
    await act(async () => calls[0].resolve("kept"));
    rerender({ queryKey: ["k2"], queryOptions: { enabled: false } });
    expect(calls).toHaveLength(1);
    expect(result.current.data).toBe("kept");
  });

  it("drops a running load's answer once the query is switched off", async () => {
    const { load, calls } = controlledLoader<string>();
    const { result, rerender } = renderQuery(load, ["k"]);
    rerender({ queryKey: ["k"], queryOptions: { enabled: false } });
    await act(async () => calls[0].resolve("late"));
    expect(result.current.data).toBeUndefined();
    expect(result.current.loading).toBe(false);
  });

  it("polls one request at a time: the next tick is counted from the previous answer", async () => {
    vi.useFakeTimers();
    const { load, calls } = controlledLoader<number>();
    renderQuery(load, [], { pollInterval: 1000 });
    expect(calls).toHaveLength(1);

    await act(async () => vi.advanceTimersByTime(5000));
    expect(calls).toHaveLength(1); // first answer still outstanding

    await act(async () => calls[0].resolve(1));
    await act(async () => vi.advanceTimersByTime(999));
    expect(calls).toHaveLength(1);
    await act(async () => vi.advanceTimersByTime(1));
    expect(calls).toHaveLength(2);
  });

  it("keeps polling after a failed load", async () => {
    vi.useFakeTimers();
    const { load, calls } = controlledLoader<number>();
    renderQuery(load, [], { pollInterval: 1000 });
    await act(async () => calls[0].reject(new Error("down")));
    await act(async () => vi.advanceTimersByTime(1000));
    expect(calls).toHaveLength(2);
  });

  it("skips poll ticks while hidden and polls at once when the document shows again", async () => {
    vi.useFakeTimers();
    let hidden = true;
    vi.spyOn(document, "hidden", "get").mockImplementation(() => hidden);
    const { load, calls } = controlledLoader<number>();
    renderQuery(load, [], { pollInterval: 1000, pauseWhenHidden: true });
    await act(async () => calls[0].resolve(1));
    await act(async () => vi.advanceTimersByTime(3000));
    expect(calls).toHaveLength(1);

    hidden = false;
    await act(async () => document.dispatchEvent(new Event("visibilitychange")));
    expect(calls).toHaveLength(2);
    vi.restoreAllMocks();
  });

  it("reloadIfIdle does nothing while a load runs", async () => {
    const { load, calls } = controlledLoader<string>();
    const { result } = renderQuery(load, []);
    await act(async () => void result.current.reloadIfIdle());
    expect(calls).toHaveLength(1);
    await act(async () => calls[0].resolve("x"));
    await act(async () => void result.current.reloadIfIdle());
    expect(calls).toHaveLength(2);
  });

  it("setData applies updater functions to the current data", async () => {
    const { load, calls } = controlledLoader<number[]>();
    const { result } = renderQuery(load, []);
    await act(async () => calls[0].resolve([1, 2, 3]));
    act(() => result.current.setData((rows) => rows?.filter((row) => row !== 2)));
    expect(result.current.data).toEqual([1, 3]);
  });

  it("cancels the running request on unmount", async () => {
    const { load, calls } = controlledLoader<string>();
    const { unmount } = renderQuery(load, []);
    unmount();
    expect(calls[0].signal.aborted).toBe(true);
    await settle();
  });
});
