import type { Email } from "../api";

export const MAX_ROW_LABELS = 2;
const PREVIEW_LENGTH = 100;

/** The prefix of a conversation whose newest message the user sent; Danish in every language. */
export const OUTGOING_PREFIX = "Du: ";

export function senderName(email: Pick<Email, "from_name" | "from_email">): string {
  return email.from_name || email.from_email;
}

/** At most two labels; once replied, the "awaits an answer" labels no longer apply. */
export function visibleLabels(email: Pick<Email, "labels" | "is_replied">): string[] {
  const labels = email.is_replied
    ? email.labels.filter((label) => !label.toLowerCase().includes("respond"))
    : email.labels;
  return labels.slice(0, MAX_ROW_LABELS);
}

export type RowBadge = "draft" | "sent" | null;

export function rowBadge(email: Pick<Email, "has_draft" | "is_replied">): RowBadge {
  if (email.is_replied) return "sent";
  return email.has_draft ? "draft" : null;
}

// A tag becomes a space so that "<p>Hej,</p><p>Tak" does not read "Hej,Tak".
function withoutTags(html: string): string {
  return html.replace(/<[^>]*>/g, " ").replace(/\s+/g, " ");
}

/** The summary, else the start of the body; "Du: " in front when the user sent the newest message. */
export function rowPreview(
  email: Pick<Email, "summary" | "body" | "snippet" | "body_preview" | "last_message_direction">,
): string {
  const prefix = email.last_message_direction === "outgoing" ? OUTGOING_PREFIX : "";
  if (email.summary) return prefix + email.summary;
  const body = withoutTags(email.body || email.snippet || email.body_preview || "").trim();
  if (!body) return prefix.trim();
  return `${prefix}${body.slice(0, PREVIEW_LENGTH)}...`;
}
