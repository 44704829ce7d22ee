import { act, renderHook } from "@testing-library/react";
import { getIntegrations, getSyncProgress, type Integration, type SyncProgress } from "../api";
import { useSyncingStatus } from "./useSyncingStatus";
import { NETWORK_ERROR, useSyncProgress } from "./useSyncProgress";
import { createQueryWrapper } from "@/core/testing/queryClient";

vi.mock("../api", () => ({ getSyncProgress: vi.fn(), getIntegrations: vi.fn() }));

const progress = vi.mocked(getSyncProgress);
const offline = () => Promise.reject(new TypeError("Failed to fetch"));
const answer = (value: SyncProgress) => () => Promise.resolve(value);

/** Lets the 2 s poll timer fire and the answer settle. */
async function nextPoll(ms = 2000) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

function setHidden(hidden: boolean) {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
  document.dispatchEvent(new Event("visibilitychange"));
}

beforeEach(() => {
  vi.useFakeTimers();
  progress.mockReset();
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

afterEach(() => {
  setHidden(false);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

async function startFollowing(onCompleted = vi.fn()) {
  const hook = renderHook(() => useSyncProgress(onCompleted), { wrapper: createQueryWrapper().wrapper });
  await act(async () => hook.result.current.start("outlook"));
  return { hook, onCompleted };
}

describe("following a sync", () => {
  it("stops after exactly three failed requests in a row with a network error and no progress", async () => {
    progress.mockImplementationOnce(answer({ phase: "syncing_emails", progress_percent: 40 })).mockImplementation(offline);
    const { hook } = await startFollowing();
    expect(hook.result.current.progress?.progress_percent).toBe(40);

    await nextPoll();
    await nextPoll();
    expect(hook.result.current.polling).toBe(true);
    await nextPoll();
    expect(progress).toHaveBeenCalledTimes(4);
    expect(hook.result.current).toMatchObject({ polling: false, networkError: true, error: NETWORK_ERROR, progress: null });

    await nextPoll(10_000);
    expect(progress).toHaveBeenCalledTimes(4);
  });

  it("a success between failures starts the count again", async () => {
    progress
      .mockImplementationOnce(offline)
      .mockImplementationOnce(offline)
      .mockImplementationOnce(answer({ phase: "processing" }))
      .mockImplementationOnce(offline)
      .mockImplementationOnce(offline)
      .mockImplementation(answer({ phase: "processing" }));
    const { hook } = await startFollowing();
    for (let poll = 0; poll < 5; poll += 1) await nextPoll();
    expect(progress).toHaveBeenCalledTimes(6);
    expect(hook.result.current).toMatchObject({ polling: true, networkError: false });
  });

  it("asks one request at a time, the next 2 s after the previous answer", async () => {
    let finish: (value: SyncProgress) => void = () => {};
    progress.mockImplementation(() => new Promise((resolve) => (finish = resolve)));
    await startFollowing();
    await nextPoll(10_000);
    expect(progress).toHaveBeenCalledTimes(1);
    await act(async () => finish({ phase: "connecting" }));
    await nextPoll(1999);
    expect(progress).toHaveBeenCalledTimes(1);
    await nextPoll(1);
    expect(progress).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["completed", { phase: "completed" as const, emails_found: 12 }, 1, null],
    ["failed with its text", { phase: "failed" as const, error: "Mailbox locked" }, 0, "Mailbox locked"],
    ["failed without a text", { phase: "failed" as const }, 0, null],
  ])("a sync that ended %s stops the polling", async (_, last, completions, error) => {
    progress.mockImplementationOnce(answer({ phase: "processing" })).mockImplementation(answer(last));
    const { hook, onCompleted } = await startFollowing();
    await nextPoll();
    await nextPoll(10_000);
    expect(progress).toHaveBeenCalledTimes(2);
    expect(onCompleted).toHaveBeenCalledTimes(completions);
    expect(hook.result.current).toMatchObject({ polling: false, error, progress: last });
  });

  it("pauses while the window is hidden and asks at once when it shows again", async () => {
    progress.mockImplementation(answer({ phase: "syncing_emails" }));
    await startFollowing();
    setHidden(true);
    await nextPoll(10_000);
    expect(progress).toHaveBeenCalledTimes(1);
    await act(async () => setHidden(false));
    expect(progress).toHaveBeenCalledTimes(2);
  });

  it("resume follows the same sync again after a network error", async () => {
    progress.mockImplementation(offline);
    const { hook } = await startFollowing();
    await nextPoll();
    await nextPoll();
    expect(hook.result.current.networkError).toBe(true);
    progress.mockImplementation(answer({ phase: "counting" }));
    await act(async () => hook.result.current.resume());
    expect(hook.result.current).toMatchObject({ polling: true, networkError: false, error: null, progress: { phase: "counting" } });
    expect(progress).toHaveBeenLastCalledWith("outlook", expect.any(AbortSignal));
  });
});

describe("syncing flag", () => {
  const outlook = (sync_status: string): Integration[] => [{ type: "outlook", connected: true, metadata: { sync_status } }];

  it("follows the mailbox's sync status every 5 s and keeps the last value when a request fails", async () => {
    vi.mocked(getIntegrations)
      .mockResolvedValueOnce(outlook("pending"))
      .mockRejectedValueOnce(new Error("offline"))
      .mockResolvedValueOnce(outlook("completed"));
    const { result } = renderHook(() => useSyncingStatus(), { wrapper: createQueryWrapper().wrapper });
    await act(async () => {});
    expect(result.current).toBe(true);
    await nextPoll(5000);
    expect(result.current).toBe(true);
    await nextPoll(5000);
    expect(result.current).toBe(false);
    expect(getIntegrations).toHaveBeenCalledTimes(3);
  });

  it.each([
    [[{ type: "gmail", connected: true, metadata: { sync_status: "processing" } }], true],
    [[{ type: "calendar", connected: true, metadata: { sync_status: "syncing" } }], false],
    [[{ type: "outlook", connected: true, metadata: {} }], false],
  ])("%j → %s", async (list, syncing) => {
    vi.mocked(getIntegrations).mockResolvedValue(list as Integration[]);
    const { result } = renderHook(() => useSyncingStatus(), { wrapper: createQueryWrapper().wrapper });
    await act(async () => {});
    expect(result.current).toBe(syncing);
  });
});
