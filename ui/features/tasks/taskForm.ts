// The create and edit form's values, their checks, and what they send.
import type { TaskFields } from "./api";
import { localTime, localDay } from "./taskGroups";
import type { Task } from "./taskRecords";

export interface TaskFormValues {
  description: string;
  /** "YYYY-MM-DD" from the date field, or empty. */
  date: string;
  /** "HH:MM" from the time field, or empty. */
  time: string;
  priority: string;
  category: string;
  dealId: string;
  /** Minutes before the deadline as text ("" for none). */
  reminder: string;
}

export type TaskFormError = "descriptionRequired" | "invalidDate" | "invalidTime" | "timeNeedsDate" | "reminderNeedsDate";

export const emptyTaskForm: TaskFormValues = { description: "", date: "", time: "", priority: "", category: "", dealId: "", reminder: "" };

const datePattern = /^(\d{4})-(\d{2})-(\d{2})$/;
const timePattern = /^([01]\d|2[0-3]):([0-5]\d)$/;

function isRealDate(text: string): boolean {
  const parts = datePattern.exec(text);
  if (!parts) return false;
  const [year, month, day] = [Number(parts[1]), Number(parts[2]), Number(parts[3])];
  const date = new Date(year, month - 1, day);
  return date.getFullYear() === year && date.getMonth() === month - 1 && date.getDate() === day;
}

/** The first problem of the form, field by field; none when it can be sent. */
export function validateTaskForm(values: TaskFormValues): { field: keyof TaskFormValues; error: TaskFormError } | null {
  if (!values.description.trim()) return { field: "description", error: "descriptionRequired" };
  if (values.date && !isRealDate(values.date)) return { field: "date", error: "invalidDate" };
  if (values.time && !timePattern.test(values.time)) return { field: "time", error: "invalidTime" };
  if (values.time && !values.date) return { field: "date", error: "timeNeedsDate" };
  if (values.reminder && !values.date) return { field: "reminder", error: "reminderNeedsDate" };
  return null;
}

/** A day alone stays a day; with a time it becomes that local moment, sent in UTC. */
export function dueDateOf(values: TaskFormValues): string | undefined {
  if (!values.date) return undefined;
  if (!values.time) return values.date;
  const [year, month, day] = values.date.split("-").map(Number);
  const [hours, minutes] = values.time.split(":").map(Number);
  return new Date(year, month - 1, day, hours, minutes).toISOString();
}

/** A new task: only what was chosen, priority "medium" when none. */
export function createBody(values: TaskFormValues): TaskFields {
  const body: TaskFields = { description: values.description.trim(), priority: values.priority || "medium" };
  const due = dueDateOf(values);
  if (due) body.due_date = due;
  if (values.category.trim()) body.category = values.category.trim();
  if (values.dealId) body.deal_id = values.dealId;
  if (values.reminder) body.reminder_minutes = Number(values.reminder);
  return body;
}

/** An edit sends every field of the form, so a cleared one is cleared on the service too. */
export function editBody(values: TaskFormValues): TaskFields {
  return {
    title: values.description.trim().split("\n")[0].slice(0, 120),
    description: values.description.trim(),
    due_date: dueDateOf(values) ?? null,
    priority: values.priority || "medium",
    category: values.category.trim() || null,
    deal_id: values.dealId || null,
    reminder_minutes: values.reminder ? Number(values.reminder) : null,
  };
}

function twoDigits(value: number): string {
  return String(value).padStart(2, "0");
}

/** The form filled from a stored task, in the user's own clock. */
export function formFromTask(task: Task): TaskFormValues {
  const day = localDay(task.dueDate);
  const time = localTime(task.dueDate);
  return {
    description: task.description || task.title,
    date: day ? `${day.getFullYear()}-${twoDigits(day.getMonth() + 1)}-${twoDigits(day.getDate())}` : "",
    time: time ? `${twoDigits(time.hours)}:${twoDigits(time.minutes)}` : "",
    priority: task.priority,
    category: task.category ?? "",
    dealId: task.dealId ?? "",
    reminder: task.reminderMinutes === undefined ? "" : String(task.reminderMinutes),
  };
}
