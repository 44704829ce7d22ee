import type { Email } from "../api";

/** One conversation of the list: its rows oldest first, the newest shown as the row. */
export interface ThreadGroup {
  /** The thread id, or the e-mail id for a row without a thread (a stable key either way). */
  key: string;
  thread_id?: string;
  emails: Email[];
  latest_email: Email;
  is_expanded: boolean;
  email_count: number;
}

function timeOf(email: Email): number {
  const time = Date.parse(email.received_at);
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

/**
 * Groups rows by `thread_id` (rows without one stand alone), orders each group oldest first and
 * the groups by their newest row, newest first. Ties keep the service's order.
 */
export function groupIntoThreads(rows: readonly Email[], expandedThreads: ReadonlySet<string>): ThreadGroup[] {
  const byKey = new Map<string, Email[]>();
  for (const row of rows) {
    const key = row.thread_id ? `thread:${row.thread_id}` : `email:${row.id}`;
    const members = byKey.get(key);
    if (members) members.push(row);
    else byKey.set(key, [row]);
  }

  const groups: ThreadGroup[] = [];
  for (const [key, members] of byKey) {
    const emails = [...members].sort((first, second) => timeOf(first) - timeOf(second));
    const latest = emails[emails.length - 1];
    const largestKnown = Math.max(0, ...emails.map((email) => email.thread_count ?? 0));
    groups.push({
      key,
      thread_id: latest.thread_id,
      emails,
      latest_email: latest,
      is_expanded: latest.thread_id !== undefined && expandedThreads.has(latest.thread_id),
      email_count: Math.max(emails.length, largestKnown),
    });
  }
  return groups.sort((first, second) => timeOf(second.latest_email) - timeOf(first.latest_email));
}
