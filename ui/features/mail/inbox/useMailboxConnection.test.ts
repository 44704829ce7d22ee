import { act, renderHook } from "@testing-library/react";
import { getIntegrations, type Integration } from "@/features/account";
import { useMailboxConnection } from "./useMailboxConnection";
import { createQueryWrapper } from "@/core/testing/queryClient";

vi.mock("@/features/account", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/features/account")>()),
  getIntegrations: vi.fn(),
}));

const outlook = (syncStatus: string): Integration[] => [{ type: "outlook", connected: true, metadata: { sync_status: syncStatus } }];

afterEach(() => vi.useRealTimers());

it("checks every minute, every five seconds while a sync runs, and reports the end of the sync", async () => {
  vi.useFakeTimers();
  const check = vi.mocked(getIntegrations);
  check.mockResolvedValueOnce(outlook("completed")).mockResolvedValueOnce(outlook("syncing")).mockResolvedValue(outlook("completed"));
  const onSyncEnded = vi.fn();
  const { result } = renderHook(() => useMailboxConnection(onSyncEnded), { wrapper: createQueryWrapper().wrapper });
  await act(async () => {});
  expect(result.current).toEqual({ connected: true, syncing: false });

  await act(async () => vi.advanceTimersByTime(59_999));
  expect(check).toHaveBeenCalledTimes(1);
  await act(async () => vi.advanceTimersByTime(1));
  expect(result.current.syncing).toBe(true);

  await act(async () => vi.advanceTimersByTime(5_000));
  expect(check).toHaveBeenCalledTimes(3);
  expect(result.current.syncing).toBe(false);
  expect(onSyncEnded).toHaveBeenCalledTimes(1);
});
