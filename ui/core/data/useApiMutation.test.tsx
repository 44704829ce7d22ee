import { act, renderHook } from "@testing-library/react";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { useApiMutation } from "./useApiMutation";
import { useApiQuery } from "./useApiQuery";

interface Task {
  id: string;
  done: boolean;
}

const TASKS = ["tasks", "list"] as const;

function deferred<T>() {
  let resolve: (value: T) => void = () => {};
  let reject: (error: unknown) => void = () => {};
  const promise = new Promise<T>((onResolve, onReject) => {
    resolve = onResolve;
    reject = onReject;
  });
  return { promise, resolve, reject };
}

/** A task list and a "complete" change over it, as a screen would hold them. */
function renderTasks(complete: (id: string) => Promise<Task>, load: () => Promise<Task[]>) {
  const reportError = vi.fn();
  const { wrapper, client } = createQueryWrapper(reportError);
  const view = renderHook(
    () => ({
      tasks: useApiQuery({ queryKey: TASKS, queryFn: load }),
      complete: useApiMutation<Task, string, Task[]>({
        mutationFn: complete,
        optimistic: {
          queryKey: TASKS,
          apply: (current, id) => current?.map((task) => (task.id === id ? { ...task, done: true } : task)),
        },
        invalidates: [TASKS],
        errorMessage: "Could not complete the task",
      }),
    }),
    { wrapper },
  );
  return { ...view, client, reportError };
}

const open = (id: string): Task => ({ id, done: false });

describe("optimistic change", () => {
  it("shows at once, rolls back when refused, reports once and asks the list again", async () => {
    const load = vi.fn().mockResolvedValue([open("a"), open("b")]);
    const answer = deferred<Task>();
    const { result, reportError } = renderTasks(() => answer.promise, load);
    await act(async () => {});
    expect(load).toHaveBeenCalledTimes(1);

    act(() => result.current.complete.mutate("a"));
    await act(async () => {});
    expect(result.current.tasks.data).toEqual([{ id: "a", done: true }, open("b")]);
    expect(result.current.complete.pending).toBe(true);

    const refused = new Error("403");
    await act(async () => answer.reject(refused));
    expect(result.current.tasks.data).toEqual([open("a"), open("b")]);
    expect(reportError).toHaveBeenCalledExactlyOnceWith(refused, "Could not complete the task");
    expect(load).toHaveBeenCalledTimes(2);
  });

  it("a read that was running when the change started cannot overwrite it", async () => {
    const firstLoad = deferred<Task[]>();
    const load = vi.fn().mockReturnValueOnce(Promise.resolve([open("a")])).mockReturnValueOnce(firstLoad.promise).mockResolvedValue([{ id: "a", done: true }]);
    const { result } = renderTasks(async (id) => ({ id, done: true }), load);
    await act(async () => {});
    act(() => void result.current.tasks.reload());

    await act(async () => result.current.complete.mutate("a"));
    await act(async () => firstLoad.resolve([open("a")]));
    expect(result.current.tasks.data).toEqual([{ id: "a", done: true }]);
  });

  it("after a success the list is asked again and the fresh answer replaces the guess", async () => {
    const load = vi.fn().mockResolvedValueOnce([open("a")]).mockResolvedValue([{ id: "a", done: true }, open("new")]);
    const { result } = renderTasks(async (id) => ({ id, done: true }), load);
    await act(async () => {});
    await act(async () => result.current.complete.mutateAsync("a"));
    await act(async () => {});
    expect(load).toHaveBeenCalledTimes(2);
    expect(result.current.tasks.data).toEqual([{ id: "a", done: true }, open("new")]);
  });
});
