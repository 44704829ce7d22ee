import { act, renderHook } from "@testing-library/react";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { useApiQuery, type ApiQueryOptions } from "./useApiQuery";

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

type Props<T> = Omit<ApiQueryOptions<T>, "queryFn">;

function renderQuery<T>(load: (signal: AbortSignal) => Promise<T>, props: Props<T>, reportError = vi.fn()) {
  const { wrapper, client } = createQueryWrapper(reportError);
  const view = renderHook((current: Props<T>) => useApiQuery({ ...current, queryFn: load }), {
    wrapper,
    initialProps: props,
  });
  return { ...view, client, reportError };
}

function setHidden(hidden: boolean) {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
  document.dispatchEvent(new Event("visibilitychange"));
}

afterEach(() => {
  setHidden(false);
  vi.useRealTimers();
});

describe("last answer wins", () => {
  it("an older key's answer that arrives late never shows, and its request is cancelled", async () => {
    const { load, calls } = controlledLoader<string>();
    const { result, rerender } = renderQuery(load, { queryKey: ["search", "ab"] });
    rerender({ queryKey: ["search", "abc"] });
    expect(calls).toHaveLength(2);
    expect(calls[0].signal.aborted).toBe(true);

    await act(async () => calls[1].resolve("for abc"));
    await act(async () => calls[0].resolve("for ab"));
    expect(result.current).toMatchObject({ data: "for abc", loading: false });
  });

  it("a reload cancels the running load and only its own answer lands", async () => {
    const { load, calls } = controlledLoader<string>();
    const { result } = renderQuery(load, { queryKey: ["list"] });
    act(() => void result.current.reload());
    expect(calls).toHaveLength(2);
    expect(calls[0].signal.aborted).toBe(true);

    await act(async () => calls[1].resolve("new"));
    await act(async () => calls[0].resolve("old"));
    expect(result.current.data).toBe("new");
  });

  it("reloadIfIdle joins a running load instead of starting a second one", async () => {
    const { load, calls } = controlledLoader<string>();
    const { result } = renderQuery(load, { queryKey: ["list"] });
    act(() => void result.current.reloadIfIdle());
    expect(calls).toHaveLength(1);
    await act(async () => calls[0].resolve("x"));
    act(() => void result.current.reloadIfIdle());
    expect(calls).toHaveLength(2);
  });
});

describe("shared cache", () => {
  it("two screens reading the same key send one request and see one answer", async () => {
    const { load, calls } = controlledLoader<string>();
    const { wrapper } = createQueryWrapper();
    const both = renderHook(
      () => [useApiQuery({ queryKey: ["account", "integrations"], queryFn: load }), useApiQuery({ queryKey: ["account", "integrations"], queryFn: load })],
      { wrapper },
    );
    expect(calls).toHaveLength(1);
    await act(async () => calls[0].resolve("shared"));
    expect(both.result.current.map((query) => query.data)).toEqual(["shared", "shared"]);
  });

  it("setData changes the cached answer for every reader", async () => {
    const { load, calls } = controlledLoader<number[]>();
    const { result, client } = renderQuery(load, { queryKey: ["rows"] });
    await act(async () => calls[0].resolve([1, 2, 3]));
    await act(async () => result.current.setData((rows) => rows?.filter((row) => row !== 2)));
    expect(result.current.data).toEqual([1, 3]);
    expect(client.getQueryData(["rows"])).toEqual([1, 3]);
  });
});

describe("failures", () => {
  it("keeps the last data, reports each failure once, and clears the error on the next success", async () => {
    const { load, calls } = controlledLoader<string>();
    const onError = vi.fn();
    const { result, reportError } = renderQuery(load, { queryKey: ["k"], onError, errorMessage: "Could not load" });
    await act(async () => calls[0].resolve("first"));

    const failure = new Error("boom");
    act(() => void result.current.reload());
    await act(async () => calls[1].reject(failure));
    expect(result.current).toMatchObject({ data: "first", error: failure, loading: false });
    expect(onError).toHaveBeenCalledTimes(1);
    expect(reportError).toHaveBeenCalledWith(failure, "Could not load");

    act(() => void result.current.reload());
    await act(async () => calls[2].resolve("third"));
    expect(result.current).toMatchObject({ data: "third", error: undefined });
    expect(onError).toHaveBeenCalledTimes(1);
  });

  it("a failure of a key no longer asked for is not reported", async () => {
    const { load, calls } = controlledLoader<string>();
    const onError = vi.fn();
    const { rerender } = renderQuery(load, { queryKey: [1], onError });
    rerender({ queryKey: [2], onError });
    await act(async () => calls[0].reject(new Error("stale")));
    expect(onError).not.toHaveBeenCalled();
    await act(async () => calls[1].reject(new Error("current")));
    expect(onError).toHaveBeenCalledWith(new Error("current"));
  });

  it("a screen that opens over a cached failure does not report it again", async () => {
    const { load, calls } = controlledLoader<string>();
    const { wrapper } = createQueryWrapper();
    const first = renderHook(() => useApiQuery({ queryKey: ["k"], queryFn: load }), { wrapper });
    await act(async () => calls[0].reject(new Error("old")));
    first.unmount();

    const onError = vi.fn();
    renderHook(() => useApiQuery({ queryKey: ["k"], queryFn: load, onError }), { wrapper });
    expect(onError).not.toHaveBeenCalled();
    await act(async () => calls[1].reject(new Error("new")));
    expect(onError).toHaveBeenCalledExactlyOnceWith(new Error("new"));
  });
});

describe("switching off", () => {
  it("does not load while disabled and keeps the last data when switched off", async () => {
    const { load, calls } = controlledLoader<string>();
    const { result, rerender } = renderQuery(load, { queryKey: ["k"], enabled: false });
    expect(calls).toHaveLength(0);
    expect(result.current.loading).toBe(false);

    rerender({ queryKey: ["k"], enabled: true });
    await act(async () => calls[0].resolve("kept"));
    rerender({ queryKey: ["k"], enabled: false });
    expect(calls).toHaveLength(1);
    expect(result.current.data).toBe("kept");
  });

  it("cancels the running request on unmount", () => {
    const { load, calls } = controlledLoader<string>();
    const { unmount } = renderQuery(load, { queryKey: ["k"] });
    unmount();
    expect(calls[0].signal.aborted).toBe(true);
  });
});

describe("polling", () => {
  beforeEach(() => vi.useFakeTimers());

  it("one request at a time: the next is counted from the previous answer", async () => {
    const { load, calls } = controlledLoader<number>();
    renderQuery(load, { queryKey: ["poll"], pollInterval: 1000 });
    expect(calls).toHaveLength(1);

    await act(async () => vi.advanceTimersByTime(5000));
    expect(calls).toHaveLength(1); // the first answer is still outstanding

    await act(async () => calls[0].resolve(1));
    await act(async () => vi.advanceTimersByTime(999));
    expect(calls).toHaveLength(1);
    await act(async () => vi.advanceTimersByTime(1));
    expect(calls).toHaveLength(2);
  });

  it("keeps polling after a failed request", async () => {
    const { load, calls } = controlledLoader<number>();
    renderQuery(load, { queryKey: ["poll"], pollInterval: 1000 });
    await act(async () => calls[0].reject(new Error("down")));
    await act(async () => vi.advanceTimersByTime(1000));
    expect(calls).toHaveLength(2);
  });

  it("drops its timer while the window is hidden and asks at once when it shows again", async () => {
    const { load, calls } = controlledLoader<number>();
    renderQuery(load, { queryKey: ["poll"], pollInterval: 1000 });
    await act(async () => calls[0].resolve(1));
    const timersWhileShown = vi.getTimerCount();
    await act(async () => setHidden(true));
    // Only the cache's own five-minute clean-up remains; the poll wakes nothing while hidden.
    expect(vi.getTimerCount()).toBe(timersWhileShown - 1);
    await act(async () => vi.advanceTimersByTime(5000));
    expect(calls).toHaveLength(1);

    await act(async () => setHidden(false));
    expect(calls).toHaveLength(2);
    await act(async () => calls[1].resolve(2));
    await act(async () => vi.advanceTimersByTime(1000));
    expect(calls).toHaveLength(3);
  });

  it("stops when switched off", async () => {
    const { load, calls } = controlledLoader<number>();
    const { rerender } = renderQuery(load, { queryKey: ["poll"], pollInterval: 1000 });
    await act(async () => calls[0].resolve(1));
    rerender({ queryKey: ["poll"], pollInterval: 1000, enabled: false });
    await act(async () => vi.advanceTimersByTime(5000));
    expect(calls).toHaveLength(1);
  });
});
