import type { Email } from "../api";
import { readableTextFromHtml } from "../mailText";

/** The draft id of a draft that was written but never stored. */
export const TEMP_DRAFT_ID = "temp";

/** What a review entry shows of its e-mail; callers may pass the whole `Email`. */
export type ReviewEmail = Pick<Email, "id" | "from_email" | "subject" | "received_at"> & Partial<Email>;

/** One prepared reply to review, given by the caller in the order to review them. */
export interface ReviewEntry {
  email_id: string;
  email: ReviewEmail;
  /** The stored draft's id, or "temp" when the draft is not stored. */
  draft_id: string;
  draft_text: string;
  /** "review" for drafts found ready, else the quick action or "reply" it was generated with. */
  action: string;
  faq_tool_used?: boolean;
  faq_template_id?: string;
  calendar_tool_used?: boolean;
  booking_link_used?: boolean;
  customer_tool_used?: boolean;
  deal_tool_used?: boolean;
  knowledge_tool_used?: boolean;
  website_tool_used?: boolean;
}

export type ReviewStatus = "sent" | "saved" | "skipped" | "deleted";
export type ReviewStatuses = Readonly<Record<string, ReviewStatus | undefined>>;

/** The caller's start index inside the list; 0 for anything unusable. */
export function clampIndex(index: number | undefined, count: number): number {
  if (count <= 0 || index === undefined || !Number.isFinite(index)) return 0;
  return Math.min(Math.max(Math.trunc(index), 0), count - 1);
}

export function remainingCount(entries: readonly ReviewEntry[], statuses: ReviewStatuses): number {
  return entries.filter((entry) => statuses[entry.email_id] === undefined).length;
}

/** Where a decision on the entry at `index` leads: the next entry, or none on the last. */
export function nextIndex(index: number, count: number): number | null {
  return index + 1 < count ? index + 1 : null;
}

/**
 * The entries a "send all" sends, in order: every undecided entry from the current one to the
 * last, then those before it, so that the run sends exactly what the confirmation counted.
 */
export function sendAllQueue(entries: readonly ReviewEntry[], statuses: ReviewStatuses, from: number): ReviewEntry[] {
  const ordered = [...entries.slice(from), ...entries.slice(0, from)];
  return ordered.filter((entry) => statuses[entry.email_id] === undefined);
}

/** A shown text that differs from the draft, or a draft that was never stored, is stored first. */
export function needsStoring(entry: ReviewEntry, shownText: string): boolean {
  return entry.draft_id === TEMP_DRAFT_ID || shownText !== entry.draft_text;
}

export type ReviewTool = "faq" | "calendar" | "customer" | "deal" | "knowledge" | "website";

/** The tools a draft used, in the order their badges are shown. */
export function usedTools(entry: ReviewEntry): ReviewTool[] {
  const used: [ReviewTool, boolean][] = [
    ["faq", Boolean(entry.faq_tool_used || entry.faq_template_id)],
    ["calendar", Boolean(entry.calendar_tool_used || entry.booking_link_used)],
    ["customer", Boolean(entry.customer_tool_used)],
    ["deal", Boolean(entry.deal_tool_used)],
    ["knowledge", Boolean(entry.knowledge_tool_used)],
    ["website", Boolean(entry.website_tool_used)],
  ];
  return used.filter(([, isUsed]) => isUsed).map(([tool]) => tool);
}

export const ORIGINAL_LINES = 20;

/** The e-mail's plain text; a caller that has only the HTML body gets it as readable text. */
export function originalText(email: ReviewEmail): string {
  if (email.body_text?.trim()) return email.body_text;
  return readableTextFromHtml(email.body_html ?? email.body ?? "");
}

/** The first lines of the e-mail's text, and whether there is more of it. */
export function originalPreview(bodyText: string | undefined): { text: string; more: boolean } {
  const lines = (bodyText ?? "").split("\n");
  return { text: lines.slice(0, ORIGINAL_LINES).join("\n"), more: lines.length > ORIGINAL_LINES };
}

/** New entries start over: each kept text is its draft, no entry has a status. */
export function startingTexts(entries: readonly ReviewEntry[]): Record<string, string> {
  return Object.fromEntries(entries.map((entry) => [entry.email_id, entry.draft_text]));
}
