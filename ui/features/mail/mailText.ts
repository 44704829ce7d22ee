import { CONTEXT_PREVIEW_LENGTH, type ContextEmail } from "./mailRecords";

const entities: Record<string, string> = {
  "&nbsp;": " ",
  "&amp;": "&",
  "&lt;": "<",
  "&gt;": ">",
  "&quot;": '"',
  "&#39;": "'",
};

/**
 * Reduces an e-mail body to the plain text the match operations expect. Entities are decoded in
 * one pass so that an escaped entity such as "&amp;lt;" stays the text "&lt;".
 */
export function plainTextForMatching(html: string): string {
  return html
    .replace(/<br\s*\/?>/gi, "\n")
    .replace(/<\/p\s*>/gi, "\n\n")
    .replace(/<[^>]*>/g, " ")
    .replace(/&(?:nbsp|amp|lt|gt|quot|#39);/g, (entity) => entities[entity])
    .replace(/\s+/g, " ")
    .trim();
}

const contextDateFormat = new Intl.DateTimeFormat("da-DK", {
  day: "2-digit",
  month: "2-digit",
  year: "numeric",
  hour: "2-digit",
  minute: "2-digit",
});

function contextDate(receivedAt: string): string {
  if (!receivedAt) return "";
  const time = Date.parse(receivedAt);
  return Number.isNaN(time) ? receivedAt : contextDateFormat.format(time);
}

/** Joins picked context e-mails into the one text a generation sends; the same in every UI language. */
export function contextEmailsAsText(emails: readonly ContextEmail[]): string {
  return emails
    .map((email) => {
      const sender = email.from_name || email.from_email;
      const preview = email.body_preview ?? "";
      const shortened =
        preview.length > CONTEXT_PREVIEW_LENGTH ? `${preview.slice(0, CONTEXT_PREVIEW_LENGTH)}...` : preview;
      return `Fra: ${sender} | Emne: ${email.subject} | ${contextDate(email.received_at)}\n${shortened}`;
    })
    .join("\n\n---\n\n");
}

/** "512 B", "1.5 KB", "2.0 MB". */
export function formatAttachmentSize(size: number): string {
  if (size < 1024) return `${size} B`;
  if (size < 1024 * 1024) return `${(size / 1024).toFixed(1)} KB`;
  return `${(size / 1048576).toFixed(1)} MB`;
}

/** A 0..1 match score as a percentage with at most one decimal: 0.8567 → "85.7%". */
export function formatMatchScore(score: number): string {
  return `${Math.round(score * 1000) / 10}%`;
}
