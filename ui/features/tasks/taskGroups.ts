import type { TaskListItem } from "./taskRecords";

export type SectionKey = "overdue" | "today" | "upcoming" | "completed";
export type TaskFilter = "all" | "today" | "upcoming" | "completed";

export const taskFilters: readonly TaskFilter[] = ["all", "today", "upcoming", "completed"];

const dayOnly = /^(\d{4})-(\d{2})-(\d{2})$/;
// A day with a wall-clock time and no zone (an activity's date and time): the user's own clock.
const wallClock = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/;

/**
 * The local calendar day of a deadline, as local midnight. A bare day is that day wherever the
 * user is ("2026-03-01" must not become 28 February west of Greenwich); an instant is the day it
 * falls on in this time zone.
 */
export function localDay(due: string | undefined): Date | null {
  if (!due) return null;
  const bare = dayOnly.exec(due) ?? wallClock.exec(due);
  if (bare) {
    const day = new Date(Number(bare[1]), Number(bare[2]) - 1, Number(bare[3]));
    return Number.isNaN(day.getTime()) ? null : day;
  }
  const instant = Date.parse(due);
  if (Number.isNaN(instant)) return null;
  const date = new Date(instant);
  return new Date(date.getFullYear(), date.getMonth(), date.getDate());
}

function startOfDay(now: Date): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate());
}

/** Whole calendar days from today to the deadline's day; a 23- or 25-hour day still counts one. */
export function daysUntil(due: string | undefined, now: Date): number | null {
  const day = localDay(due);
  if (!day) return null;
  return Math.round((day.getTime() - startOfDay(now).getTime()) / 86_400_000);
}

/** The local wall-clock time of a deadline that has one, else none. */
export function localTime(due: string | undefined): { hours: number; minutes: number } | null {
  if (!due || dayOnly.test(due)) return null;
  const wall = wallClock.exec(due);
  if (wall) return { hours: Number(wall[4]), minutes: Number(wall[5]) };
  const instant = Date.parse(due);
  if (Number.isNaN(instant)) return null;
  const date = new Date(instant);
  return { hours: date.getHours(), minutes: date.getMinutes() };
}

export function sectionOf(item: TaskListItem, now: Date): SectionKey {
  if (item.status === "completed") return "completed";
  const days = daysUntil(item.dueDate, now);
  if (days === null || days > 0) return "upcoming";
  return days < 0 ? "overdue" : "today";
}

export function priorityRank(priority: string): number {
  const rank = ["urgent", "high", "medium", "low"].indexOf(priority);
  return rank === -1 ? 4 : rank;
}

export type TaskGroups = Record<SectionKey, TaskListItem[]>;

/** Every item in exactly one group; open groups by priority (stable), Completed in list order. */
export function groupItems(items: readonly TaskListItem[], now: Date): TaskGroups {
  const groups: TaskGroups = { overdue: [], today: [], upcoming: [], completed: [] };
  for (const item of items) groups[sectionOf(item, now)].push(item);
  const byPriority = (a: TaskListItem, b: TaskListItem) => priorityRank(a.priority) - priorityRank(b.priority);
  groups.overdue.sort(byPriority);
  groups.today.sort(byPriority);
  groups.upcoming.sort(byPriority);
  return groups;
}

/** The sections a filter shows, in order; Overdue only when it holds something. */
export function sectionsFor(filter: TaskFilter, groups: TaskGroups): { key: SectionKey; items: TaskListItem[] }[] {
  const keys: Record<TaskFilter, SectionKey[]> = {
    all: ["overdue", "today", "upcoming", "completed"],
    today: ["overdue", "today"],
    upcoming: ["upcoming"],
    completed: ["completed"],
  };
  return keys[filter]
    .filter((key) => key !== "overdue" || groups.overdue.length > 0)
    .map((key) => ({ key, items: groups[key] }));
}

export function progressPercent(items: readonly TaskListItem[]): number {
  if (items.length === 0) return 0;
  return Math.round((items.filter((item) => item.status === "completed").length / items.length) * 100);
}

/** Title, description or deal title contains the text, in any case. */
export function matchesSearch(item: TaskListItem, search: string): boolean {
  const wanted = search.trim().toLocaleLowerCase();
  if (!wanted) return true;
  return [item.title, item.description, item.dealTitle].some((field) => field?.toLocaleLowerCase().includes(wanted));
}

export function isOpen(item: TaskListItem): boolean {
  return item.status === "pending" || item.status === "suggested";
}
