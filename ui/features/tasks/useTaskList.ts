import { useCallback } from "react";
import { useApiMutation, useApiQuery, useQueryClient } from "@/core/data";
import { getAllTasks, getUpcomingActivities, updateActivity, updateTask } from "./api";
import { taskKeys } from "./queryKeys";
import { activityToListItem, taskToListItem, type TaskListItem, type TaskStatus } from "./taskRecords";

/** The list: tasks first, then the deal activities; an activity failure only leaves them out. */
export async function loadTaskList(includeArchived: boolean, signal?: AbortSignal): Promise<TaskListItem[]> {
  const [tasks, activities] = await Promise.all([
    getAllTasks({ includeArchived }, signal),
    getUpcomingActivities({ includeOverdue: true, includeArchived }, signal).catch((error: unknown) => {
      console.warn("[Tasks] Activities could not be loaded:", error);
      return [];
    }),
  ]);
  return [...tasks.map(taskToListItem), ...activities.map(activityToListItem)];
}

export function withStatus(items: TaskListItem[] | undefined, ids: ReadonlySet<string>, status: (item: TaskListItem) => TaskStatus) {
  return items?.map((item) => (ids.has(item.id) ? { ...item, status: status(item), task: item.task && { ...item.task, status: status(item) } } : item));
}

/** Completing or reopening: a completed item reopens as "pending", anything else completes. */
export function nextStatus(item: TaskListItem): TaskStatus {
  return item.status === "completed" ? "pending" : "completed";
}

interface Toggle {
  item: TaskListItem;
  status: TaskStatus;
}

export function useTaskList(includeArchived: boolean, options: { onToggleFailed: () => void }) {
  const queryKey = taskKeys.list(includeArchived);
  const client = useQueryClient();
  const query = useApiQuery({ queryKey, queryFn: (signal) => loadTaskList(includeArchived, signal) });

  // The row changes at once; a refusal puts the old status back (the mutation's rollback).
  const toggle = useApiMutation<void, Toggle, TaskListItem[]>({
    mutationFn: ({ item, status }) =>
      item.source === "activity" ? updateActivity(item.id, { status: status === "completed" ? "completed" : "pending" }) : updateTask(item.id, { status }),
    optimistic: { queryKey, apply: (items, { item, status }) => withStatus(items, new Set([item.id]), () => status) },
    onError: (error) => {
      console.error("[Tasks] Status change failed:", error);
      options.onToggleFailed();
    },
  });

  const setItems = useCallback(
    (update: (items: TaskListItem[] | undefined) => TaskListItem[] | undefined) => client.setQueryData<TaskListItem[]>(queryKey, update),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the key is rebuilt from includeArchived
    [client, includeArchived],
  );

  return {
    items: query.data,
    loading: query.loading && query.data === undefined,
    error: query.error,
    reload: query.reload,
    setItems,
    toggle: (item: TaskListItem) => toggle.mutate({ item, status: nextStatus(item) }),
  };
}
