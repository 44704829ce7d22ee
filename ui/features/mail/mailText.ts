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

/**
 * A mail body as readable plain text: line breaks and paragraphs kept, tags dropped, every entity
 * decoded, spaces collapsed. Parsing happens in an inert document, so nothing in the mail runs or loads.
 */
export function readableTextFromHtml(html: string): string {
  const marked = html
    .replace(/<(script|style)\b[\s\S]*?<\/\1\s*>/gi, "")
    .replace(/<br\s*\/?>/gi, "\n")
    .replace(/<\/(p|div|li|tr|h[1-6])\s*>/gi, (_tag, name: string) => (name.toLowerCase() === "p" ? "\n\n" : "\n"));
  const text = new DOMParser().parseFromString(marked, "text/html").body.textContent ?? "";
  return text
    .replace(/\u00a0/g, " ")
    .replace(/[^\S\n]+/g, " ")
    .replace(/ *\n */g, "\n")
    .replace(/\n{3,}/g, "\n\n")
    .trim();
}
