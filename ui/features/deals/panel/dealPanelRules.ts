import type { DealSignal } from "../dealRecords";

/** The value field keeps digits only, in their order. */
export function digitsOnly(text: string): string {
  return text.replace(/\D+/g, "");
}

/** What leaving the value field saves: a changed whole number, or nothing (an emptied field saves nothing). */
export function valueToSave(buffer: string, stored: number | null): number | undefined {
  const digits = digitsOnly(buffer);
  if (!digits) return undefined;
  const value = Number(digits);
  return value === stored ? undefined : value;
}

/** The probability field: 0–100; anything that is no number reads as 0. */
export function probabilityFromText(text: string): number {
  const value = Number(text);
  if (!Number.isFinite(value) || text.trim() === "") return 0;
  return Math.min(100, Math.max(0, Math.round(value)));
}

/** Only signals of strength 0.4 or more are shown. */
export function visibleSignals(signals: readonly DealSignal[]): DealSignal[] {
  return signals.filter((signal) => signal.signalStrength >= 0.4);
}

export type Grade = "high" | "medium" | "low";

export function grade(score: number): Grade {
  if (score >= 70) return "high";
  if (score >= 40) return "medium";
  return "low";
}

/** The warning under the win score: at risk under 40 health, needs attention from 40 to 59. */
export function healthWarning(health: number): "atRisk" | "needsAttention" | undefined {
  if (health < 40) return "atRisk";
  if (health < 60) return "needsAttention";
  return undefined;
}

function stripHtml(text: string): string {
  return text.replace(/<[^>]*>/g, " ");
}

/** At most 80 characters of the mail, from its snippet, else its text, else its HTML without tags. */
export function emailPreview(email: { snippet?: string; bodyText?: string; body?: string }): string {
  const source = email.snippet || email.bodyText || email.body || "";
  const flat = stripHtml(source).replace(/\s+/g, " ").trim();
  return flat.length > 80 ? `${flat.slice(0, 80)}...` : flat;
}

/** The sender's name, else the part of the address before "@", else "Unknown". */
export function senderLabel(name: string | undefined, address: string | undefined, unknown: string): string {
  if (name?.trim()) return name.trim();
  const local = address?.split("@")[0];
  return local ? local : unknown;
}

export function avatarLetter(...candidates: (string | null | undefined)[]): string {
  const first = candidates.find((candidate) => candidate && candidate.trim());
  return first ? first.trim()[0]!.toUpperCase() : "?";
}

function startOfDay(date: Date): number {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime();
}

/** Whole calendar days from `from` to `to` in local time. */
export function daysBetween(from: Date, to: Date): number {
  return Math.round((startOfDay(to) - startOfDay(from)) / 86_400_000);
}

/** A local calendar date as "YYYY-MM-DD". */
export function localDate(date: Date): string {
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

export function addDays(date: Date, days: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days);
}

/** "YYYY-MM-DD" read as a local date. */
export function parseLocalDate(text: string): Date | undefined {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  return match ? new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3])) : undefined;
}

export type DueLabel = { kind: "today" | "tomorrow" | "overdue" } | { kind: "date"; date: Date };

export function dueLabel(dueDate: string, now: Date): DueLabel {
  const due = parseLocalDate(dueDate);
  if (!due) return { kind: "overdue" };
  const days = daysBetween(now, due);
  if (days === 0) return { kind: "today" };
  if (days === 1) return { kind: "tomorrow" };
  if (days < 0) return { kind: "overdue" };
  return { kind: "date", date: due };
}

export type ReceivedLabel = { kind: "time" | "weekday" | "date"; date: Date } | { kind: "yesterday" } | { kind: "none" };

/** The day a mail came in: today its time, yesterday, a weekday within the week, else its date. */
export function receivedLabel(receivedAt: string | undefined, now: Date): ReceivedLabel {
  const received = receivedAt ? new Date(receivedAt) : undefined;
  if (!received || Number.isNaN(received.getTime())) return { kind: "none" };
  const days = daysBetween(received, now);
  if (days <= 0) return { kind: "time", date: received };
  if (days === 1) return { kind: "yesterday" };
  if (days <= 6) return { kind: "weekday", date: received };
  return { kind: "date", date: received };
}

/** Quick due dates of the add form: today plus 0, 1, 3, 7 and 30 days. */
export const quickDueOffsets = [0, 1, 3, 7, 30] as const;
