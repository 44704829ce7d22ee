// The service's task, activity and proposal answers, read once into the records the screens use.

export type TaskStatus = "pending" | "suggested" | "completed";
export type TaskPriority = "urgent" | "high" | "medium" | "low";
export type ActivityType = "call" | "meeting" | "task" | "deadline" | "followup";

export const taskPriorities: readonly TaskPriority[] = ["urgent", "high", "medium", "low"];

export interface Task {
  id: string;
  title: string;
  description?: string;
  /** A calendar day ("2026-03-01") or an instant ("2026-03-01T08:30:00Z"). */
  dueDate?: string;
  status: TaskStatus;
  priority: string;
  category?: string;
  sourceEmailId?: string;
  dealId?: string;
  dealTitle?: string;
  customerId?: string;
  reminderMinutes?: number;
}

/** An upcoming deal activity as the agenda lists it. */
export interface AgendaActivity {
  id: string;
  activityType: string;
  title: string;
  description?: string;
  dueDate: string;
  dueTime?: string;
  status: "pending" | "completed";
  dealId?: string;
  dealTitle?: string;
}

/** One row of the task list: a task, or a deal activity in the same shape. */
export interface TaskListItem {
  id: string;
  source: "task" | "activity";
  title: string;
  description?: string;
  dueDate?: string;
  status: TaskStatus;
  priority: string;
  category?: string;
  sourceEmailId?: string;
  activityType?: string;
  dealTitle?: string;
  task?: Task;
}

export interface SuggestedTask {
  id: string;
  taskDescription: string;
  dueDate?: string;
  priority: string;
}

export interface CompleteAllResult {
  success: boolean;
  completedIds: string[];
  originalStatuses: Record<string, string>;
}

type Fields = Record<string, unknown>;

function fields(answer: unknown): Fields {
  return typeof answer === "object" && answer !== null && !Array.isArray(answer) ? (answer as Fields) : {};
}

function text(value: unknown): string | undefined {
  return typeof value === "string" && value !== "" ? value : undefined;
}

export function listAnswer(answer: unknown): unknown[] {
  return Array.isArray(answer) ? answer : [];
}

function status(value: unknown): TaskStatus {
  return value === "completed" || value === "suggested" ? value : "pending";
}

export function readTask(answer: unknown): Task {
  const raw = fields(answer);
  return {
    id: String(raw.id ?? ""),
    title: text(raw.title) ?? "",
    description: text(raw.description),
    dueDate: text(raw.due_date),
    status: status(raw.status),
    priority: text(raw.priority) ?? "medium",
    category: text(raw.category),
    sourceEmailId: text(raw.source_email_id),
    dealId: text(raw.deal_id),
    dealTitle: text(raw.deal_title),
    customerId: text(raw.customer_id),
    reminderMinutes: typeof raw.reminder_minutes === "number" ? raw.reminder_minutes : undefined,
  };
}

export function readActivity(answer: unknown): AgendaActivity {
  const raw = fields(answer);
  return {
    id: String(raw.id ?? ""),
    activityType: text(raw.activity_type) ?? "task",
    title: text(raw.title) ?? "",
    description: text(raw.description),
    dueDate: text(raw.due_date) ?? "",
    dueTime: text(raw.due_time),
    status: raw.status === "completed" ? "completed" : "pending",
    dealId: text(raw.deal_id),
    dealTitle: text(raw.deal_title),
  };
}

export function readSuggestedTask(answer: unknown): SuggestedTask {
  const raw = fields(answer);
  return {
    id: String(raw.id ?? ""),
    taskDescription: text(raw.task_description) ?? "",
    dueDate: text(raw.due_date),
    priority: text(raw.priority) ?? "medium",
  };
}

export function readCompleteAll(answer: unknown): CompleteAllResult {
  const raw = fields(answer);
  const statuses = fields(raw.original_statuses);
  return {
    success: raw.success === true,
    completedIds: listAnswer(raw.completed_ids).filter((id): id is string => typeof id === "string"),
    originalStatuses: Object.fromEntries(Object.entries(statuses).filter((entry): entry is [string, string] => typeof entry[1] === "string")),
  };
}

export function taskToListItem(task: Task): TaskListItem {
  return {
    id: task.id,
    source: "task",
    title: task.title,
    description: task.description,
    dueDate: task.dueDate,
    status: task.status,
    priority: task.priority,
    category: task.category,
    sourceEmailId: task.sourceEmailId,
    dealTitle: task.dealTitle,
    task,
  };
}

/** A deadline is high priority; every other activity medium. Without a description the deal names it. */
export function activityToListItem(activity: AgendaActivity): TaskListItem {
  return {
    id: activity.id,
    source: "activity",
    title: activity.title,
    description: activity.description ?? `Deal: ${activity.dealTitle ?? ""}`,
    dueDate: activity.dueTime ? `${activity.dueDate}T${activity.dueTime}` : activity.dueDate,
    status: activity.status === "completed" ? "completed" : "pending",
    priority: activity.activityType === "deadline" ? "high" : "medium",
    category: activity.activityType,
    activityType: activity.activityType,
    dealTitle: activity.dealTitle,
  };
}
