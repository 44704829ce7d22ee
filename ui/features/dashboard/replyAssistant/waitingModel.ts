import { list, number, record, text } from "../values";

export interface WaitingEmail {
  id: string;
  thread_id?: string;
  from_email: string;
  from_name?: string;
  subject: string;
  summary?: string;
  body_text?: string;
  received_at: string;
  priority_level?: string;
  hours_waiting: number;
  draft_status?: string;
  draft_id?: string;
  replied_externally: boolean;
  faq_tool_used: boolean;
  calendar_tool_used: boolean;
  knowledge_tool_used: boolean;
  website_tool_used: boolean;
}

export interface MorningReady {
  emails: WaitingEmail[];
  stats: Record<string, unknown>;
  settings: { enabled: boolean };
}

function readWaitingEmail(value: unknown): WaitingEmail {
  const raw = record(value);
  return {
    id: text(raw.id) ?? "",
    thread_id: text(raw.thread_id) || undefined,
    from_email: text(raw.from_email) ?? "",
    from_name: text(raw.from_name) || undefined,
    subject: text(raw.subject) ?? "",
    summary: text(raw.summary) || undefined,
    body_text: text(raw.body_text),
    received_at: text(raw.received_at) ?? "",
    priority_level: text(raw.priority_level),
    hours_waiting: number(raw.hours_waiting) ?? 0,
    draft_status: text(raw.draft_status),
    draft_id: text(raw.draft_id) || undefined,
    replied_externally: raw.replied_externally === true,
    faq_tool_used: raw.faq_tool_used === true,
    calendar_tool_used: raw.calendar_tool_used === true,
    knowledge_tool_used: raw.knowledge_tool_used === true,
    website_tool_used: raw.website_tool_used === true,
  };
}

export function readMorningReady(value: unknown): MorningReady {
  const raw = record(value);
  return {
    emails: list(raw.emails).map(readWaitingEmail).filter((email) => email.id !== ""),
    stats: record(raw.stats),
    settings: { enabled: record(raw.settings).enabled !== false },
  };
}

export interface WaitingGroup {
  key: string;
  /** Newest first; the first is the group's latest e-mail. */
  emails: WaitingEmail[];
  latest: WaitingEmail;
  ready: boolean;
}

const time = (email: WaitingEmail) => Date.parse(email.received_at) || 0;

/** Conversations by thread (mail without one stands alone), newest conversation first. */
export function groupWaitingEmails(emails: readonly WaitingEmail[]): WaitingGroup[] {
  const groups = new Map<string, WaitingEmail[]>();
  for (const email of emails) {
    const key = email.thread_id ? `thread:${email.thread_id}` : `email:${email.id}`;
    groups.set(key, [...(groups.get(key) ?? []), email]);
  }
  return [...groups.entries()]
    .map(([key, members]) => {
      const sorted = [...members].sort((left, right) => time(right) - time(left));
      return { key, emails: sorted, latest: sorted[0], ready: sorted[0].draft_status === "ready" };
    })
    .sort((left, right) => time(right.latest) - time(left.latest));
}

/** Two letters for the avatar, from the address's local part. */
export function initialsOf(address: string): string {
  if (!address) return "?";
  const local = address.split("@")[0];
  const pieces = local.split(/[._-]/).filter(Boolean);
  if (pieces.length >= 2) return (pieces[0][0] + pieces[1][0]).toUpperCase();
  return local.slice(0, 2).toUpperCase() || "?";
}

/** Below a day the rounded hours with "h", else the whole days with "d". */
export function waitingLabel(hours: number): string {
  return hours < 24 ? `${Math.round(hours)}h` : `${Math.floor(hours / 24)}d`;
}

/** The summary, else the first 120 characters of the body without tags. */
export function previewOf(email: WaitingEmail): string {
  if (email.summary) return email.summary;
  return (email.body_text ?? "").replace(/<[^>]*>/g, " ").replace(/\s+/g, " ").trim().slice(0, 120);
}

/** Chooses an action for an e-mail, or drops the choice when the same one is picked again. Keeps the order of choosing. */
export function toggleChoice(choices: ReadonlyMap<string, string>, emailId: string, action: string): Map<string, string> {
  const next = new Map(choices);
  if (next.get(emailId) === action) next.delete(emailId);
  else {
    next.delete(emailId);
    next.set(emailId, action);
  }
  return next;
}

/** The list shows 5 conversations, or 10 with "Show all". */
export function visibleGroupCount(groupCount: number, showAll: boolean): number {
  return Math.min(groupCount, showAll ? 10 : 5);
}
