import { daysUntil, localDay, localTime } from "./taskGroups";
import type { TaskTextSet } from "./texts";



export const priorityColors: Record<string, string> = { urgent: "#ef4444", high: "#f97316", medium: "#ca8a04", low: "#22c55e" };

export const activityMarks: Record<string, string> = { call: "📞", meeting: "📅", task: "✓", deadline: "⏰", followup: "→" };

export function priorityLabel(priority: string, texts: TaskTextSet): string {
  if (priority === "urgent" || priority === "high" || priority === "medium" || priority === "low") return texts[priority];
  return priority;
}

/** "Overdue", "Today", "Tomorrow" or day and short month, with the time when the deadline has one. */
export function dueText(due: string | undefined, now: Date, locale: string, texts: TaskTextSet): { text: string; overdue: boolean } | null {
  const days = daysUntil(due, now);
  if (days === null) return null;
  const time = localTime(due);
  const clock = time ? ` ${new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit" }).format(new Date(2000, 0, 1, time.hours, time.minutes))}` : "";
  if (days < 0) return { text: texts.overdue, overdue: true };
  if (days === 0) return { text: texts.today + clock, overdue: false };
  if (days === 1) return { text: texts.tomorrow + clock, overdue: false };
  const day = localDay(due) as Date;
  return { text: new Intl.DateTimeFormat(locale, { day: "numeric", month: "short" }).format(day) + clock, overdue: false };
}

/** Weekday, day and short month, for the detail panel. */
export function longDueText(due: string | undefined, locale: string): string | null {
  const day = localDay(due);
  if (!day) return null;
  const time = localTime(due);
  const date = new Intl.DateTimeFormat(locale, { weekday: "long", day: "numeric", month: "short" }).format(day);
  if (!time) return date;
  return `${date}, ${new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit" }).format(new Date(2000, 0, 1, time.hours, time.minutes))}`;
}
