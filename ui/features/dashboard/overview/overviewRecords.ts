import { list, number, record, text } from "../values";

export interface ImportantEmail {
  id: string;
  from: string;
  subject: string;
  reason: string;
  priority: string;
  received_at: string;
}

export interface DailyOverview {
  unread_count: number;
  important_count: number;
  important_emails: ImportantEmail[];
  action_items: { description: string; priority: string }[];
}

export function readDailyOverview(value: unknown): DailyOverview {
  const raw = record(value);
  return {
    unread_count: number(raw.unread_count) ?? 0,
    important_count: number(raw.important_count) ?? 0,
    important_emails: list(raw.important_emails).map((entry) => {
      const email = record(entry);
      return {
        id: text(email.id) ?? "",
        from: text(email.from) ?? "",
        subject: text(email.subject) ?? "",
        reason: text(email.reason) ?? "",
        priority: text(email.priority) ?? "",
        received_at: text(email.received_at) ?? "",
      };
    }),
    action_items: list(raw.action_items).map((entry) => {
      const item = record(entry);
      return { description: text(item.description) ?? "", priority: text(item.priority) ?? "" };
    }),
  };
}

export type OverviewPeriod = "today" | "week";

export const OVERVIEW_PERIOD_KEY = "dailyOverviewPeriod";
export const OVERVIEW_TONE_KEY = "dailyOverviewTone";

const isoDate = (date: Date) => new Date(Date.UTC(date.getFullYear(), date.getMonth(), date.getDate())).toISOString().slice(0, 10);

/** Today is the local calendar date written as a UTC date; the week is the six days before it and today. */
export function overviewRange(period: OverviewPeriod, now = new Date()): { start: string; end: string } {
  const end = isoDate(now);
  if (period === "today") return { start: end, end };
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 6);
  return { start: isoDate(start), end };
}
