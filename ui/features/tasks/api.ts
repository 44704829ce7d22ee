import { fetchWithAuth, withQuery } from "@/core/api";
import {
  listAnswer,
  readActivity,
  readCompleteAll,
  readSuggestedTask,
  readTask,
  type AgendaActivity,
  type CompleteAllResult,
  type SuggestedTask,
  type Task,
  type TaskStatus,
} from "./taskRecords";

export type * from "./taskRecords";

const json = (body: unknown) => JSON.stringify(body);
const segment = encodeURIComponent;

/** The zone the user's "today" is counted in; the service remembers the last one given. */
export function userTimeZone(): string | undefined {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || undefined;
  } catch {
    return undefined;
  }
}

export interface TaskListOptions {
  status?: TaskStatus;
  priority?: string;
  category?: string;
  tag?: string;
  sortBy?: string;
  includeArchived?: boolean;
}

export async function getAllTasks(options: TaskListOptions = {}, signal?: AbortSignal): Promise<Task[]> {
  const path = withQuery("/tasks", {
    status: options.status,
    priority: options.priority,
    category: options.category,
    tag: options.tag,
    sort_by: options.sortBy,
    include_archived: options.includeArchived === undefined ? undefined : String(options.includeArchived),
    tz: userTimeZone(),
  });
  return listAnswer(await fetchWithAuth(path, { signal })).map(readTask);
}

/** What the create and edit forms send; a field left out is not changed (edit) or not set (create). */
export interface TaskFields {
  description?: string;
  title?: string;
  /** A day, an instant, or null to clear it (edit). */
  due_date?: string | null;
  priority?: string;
  category?: string | null;
  status?: TaskStatus;
  deal_id?: string | null;
  customer_id?: string | null;
  source_email_id?: string | null;
  reminder_minutes?: number | null;
}

export async function createTask(task: TaskFields): Promise<{ success: boolean; task?: Task }> {
  const answer = (await fetchWithAuth<Record<string, unknown>>("/tasks", { method: "POST", body: json(task) })) ?? {};
  return { success: answer.success === true, task: answer.task ? readTask(answer.task) : undefined };
}

export async function updateTask(id: string, changes: TaskFields): Promise<void> {
  await fetchWithAuth(`/tasks/${segment(id)}`, { method: "PATCH", body: json(changes) });
}

export async function deleteTask(id: string): Promise<void> {
  await fetchWithAuth(`/tasks/${segment(id)}`, { method: "DELETE" });
}

export async function restoreTask(id: string): Promise<void> {
  await fetchWithAuth(`/tasks/${segment(id)}/restore`, { method: "POST" });
}

export async function completeAllTasks(): Promise<CompleteAllResult> {
  return readCompleteAll(await fetchWithAuth("/tasks/complete-all", { method: "POST" }));
}

export async function undoCompleteAllTasks(tasks: { id: string; original_status: string }[]): Promise<{ success: boolean }> {
  const answer = (await fetchWithAuth<Record<string, unknown>>("/tasks/undo-complete-all", { method: "POST", body: json({ tasks }) })) ?? {};
  return { success: answer.success === true };
}

export interface ActivityListOptions {
  includeOverdue?: boolean;
  status?: string;
  includeArchived?: boolean;
}

export async function getUpcomingActivities(options: ActivityListOptions = {}, signal?: AbortSignal): Promise<AgendaActivity[]> {
  const flag = (value: boolean | undefined) => (value === undefined ? undefined : String(value));
  const path = withQuery("/activities/upcoming", {
    include_overdue: flag(options.includeOverdue),
    status: options.status,
    include_archived: flag(options.includeArchived),
    tz: userTimeZone(),
  });
  return listAnswer(await fetchWithAuth(path, { signal })).map(readActivity);
}

export async function updateActivity(id: string, changes: { status?: "pending" | "completed" }): Promise<void> {
  await fetchWithAuth(`/activities/${segment(id)}`, { method: "PUT", body: json(changes) });
}

export async function getSuggestedTasks(emailId: string, signal?: AbortSignal): Promise<SuggestedTask[]> {
  const answer = await fetchWithAuth<Record<string, unknown>>(withQuery(`/emails/${segment(emailId)}/suggested-tasks`, { tz: userTimeZone() }), { signal });
  return listAnswer(answer?.suggested_tasks).map(readSuggestedTask);
}

export async function acceptSuggestedTask(emailId: string, taskId: string): Promise<void> {
  await fetchWithAuth(`/emails/${segment(emailId)}/suggested-tasks/${segment(taskId)}/accept`, { method: "POST" });
}

export async function rejectSuggestedTask(emailId: string, taskId: string): Promise<void> {
  await fetchWithAuth(`/emails/${segment(emailId)}/suggested-tasks/${segment(taskId)}/reject`, { method: "POST" });
}

export async function acceptAllSuggestedTasks(emailId: string): Promise<void> {
  await fetchWithAuth(`/emails/${segment(emailId)}/suggested-tasks/accept-all`, { method: "POST" });
}

export async function rejectAllSuggestedTasks(emailId: string): Promise<void> {
  await fetchWithAuth(`/emails/${segment(emailId)}/suggested-tasks/reject-all`, { method: "POST" });
}

export async function extractTasks(emailId: string): Promise<void> {
  await fetchWithAuth("/tasks/extract", { method: "POST", body: json({ email_id: emailId }) });
}

/** The tasks made from one message; no request without an id. */
export async function getTasks(emailId: string | undefined): Promise<{ tasks: Task[] }> {
  if (!emailId) return { tasks: [] };
  const answer = await fetchWithAuth<Record<string, unknown>>(`/emails/${segment(emailId)}/tasks`);
  return { tasks: listAnswer(answer?.tasks).map(readTask) };
}

export interface TaskExtractionSettings {
  /** Absent counts as on. */
  auto_extract_tasks: boolean;
}

export async function getTaskExtractionSettings(signal?: AbortSignal): Promise<TaskExtractionSettings> {
  const answer = await fetchWithAuth<Record<string, unknown>>("/task-extraction/settings", { signal });
  return { auto_extract_tasks: answer?.auto_extract_tasks !== false };
}
