import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { getAllTasks, getUpcomingActivities, updateActivity, updateTask } from "./api";
import { readActivity, readTask } from "./taskRecords";
import { useTaskList } from "./useTaskList";

vi.mock("./api", () => ({ getAllTasks: vi.fn(), getUpcomingActivities: vi.fn(), updateTask: vi.fn(), updateActivity: vi.fn() }));

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getAllTasks).mockResolvedValue([readTask({ id: "t1", title: "Ring", status: "pending" })]);
  vi.mocked(getUpcomingActivities).mockResolvedValue([readActivity({ id: "a1", title: "Møde", activity_type: "meeting", due_date: "2026-06-10", status: "completed" })]);
});

async function loaded(onToggleFailed = vi.fn()) {
  const hook = renderHook(() => useTaskList(false, { onToggleFailed }), { wrapper: createQueryWrapper().wrapper });
  await waitFor(() => expect(hook.result.current.items).toHaveLength(2));
  return { ...hook, onToggleFailed };
}

describe("completing and reopening", () => {
  it("shows the new status at once and puts the old one back when the service refuses", async () => {
    let refuse: (error: Error) => void = () => undefined;
    vi.mocked(updateTask).mockReturnValue(new Promise((_, reject) => (refuse = reject)));
    const { result, onToggleFailed } = await loaded();
    act(() => result.current.toggle(result.current.items![0]));
    await waitFor(() => expect(result.current.items![0].status).toBe("completed"));
    expect(updateTask).toHaveBeenCalledWith("t1", { status: "completed" });
    await act(async () => refuse(new Error("offline")));
    await waitFor(() => expect(result.current.items![0].status).toBe("pending"));
    expect(onToggleFailed).toHaveBeenCalledTimes(1);
  });

  it("reopens a completed activity through the activity operation with status pending", async () => {
    vi.mocked(updateActivity).mockResolvedValue(undefined);
    const { result, onToggleFailed } = await loaded();
    act(() => result.current.toggle(result.current.items![1]));
    await waitFor(() => expect(updateActivity).toHaveBeenCalledWith("a1", { status: "pending" }));
    expect(updateTask).not.toHaveBeenCalled();
    expect(onToggleFailed).not.toHaveBeenCalled();
  });

  it("lists tasks alone when the activities cannot be loaded", async () => {
    vi.mocked(getUpcomingActivities).mockRejectedValue(new Error("down"));
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const hook = renderHook(() => useTaskList(false, { onToggleFailed: vi.fn() }), { wrapper: createQueryWrapper().wrapper });
    await waitFor(() => expect(hook.result.current.items?.map((item) => item.id)).toEqual(["t1"]));
  });
});
