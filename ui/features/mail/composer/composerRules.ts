import type { DraftVariation } from "../api";

export const MAX_ATTACHMENT_BYTES = 25 * 1024 * 1024;

/** A file chosen for the reply: temporary ("temp-…") and uploading until the service took it. */
export interface PendingAttachment {
  id: string;
  filename: string;
  size: number;
  uploading: boolean;
}

export function temporaryAttachmentId(now = Date.now(), random = Math.random()): string {
  return `temp-${now}-${Math.floor(random * 1_000_000)}`;
}

export function isTemporaryAttachment(attachment: Pick<PendingAttachment, "id">): boolean {
  return attachment.id.startsWith("temp-");
}

/** Only files the service has taken go out with the reply. */
export function sendableAttachmentIds(attachments: readonly PendingAttachment[]): string[] {
  return attachments.filter((attachment) => !attachment.uploading && !isTemporaryAttachment(attachment)).map((attachment) => attachment.id);
}

/** The service's own words unless they only say the server failed. */
export function saveErrorMessage(error: unknown, fallback: string): string {
  const message = error instanceof Error ? error.message : "";
  const lower = message.toLowerCase();
  if (message.trim() === "" || lower.includes("server error") || lower.includes("serveren")) return fallback;
  return message;
}

/** A notes generation with variations shows the second one (the first when there is only one). */
export function notesDraftText(draftText: string, variations: readonly DraftVariation[]): string {
  if (variations.length === 0) return draftText;
  return variations[Math.min(1, variations.length - 1)].reply_text;
}

export function variationFor(variations: readonly DraftVariation[], style: string): DraftVariation | undefined {
  return variations.find((variation) => variation.style === style);
}
