import type { Email, EmailDraft } from "../api";
import type { ReviewEntry } from "./reviewModel";

/** One draft per e-mail, the newest (the list comes newest first); drafts without text are left out. */
export function newestDraftPerEmail(drafts: readonly EmailDraft[]): EmailDraft[] {
  const seen = new Set<string>();
  const ready: EmailDraft[] = [];
  for (const draft of drafts) {
    if (draft.status !== "draft" || !draft.incoming_email_id || draft.text.trim() === "" || seen.has(draft.incoming_email_id)) continue;
    seen.add(draft.incoming_email_id);
    ready.push(draft);
  }
  return ready;
}

/**
 * Review entries for drafts found ready, newest e-mail first; a draft whose e-mail could not
 * be read is left out.
 */
export function reviewEntriesFor(drafts: readonly EmailDraft[], emails: ReadonlyMap<string, Email>): ReviewEntry[] {
  const entries: ReviewEntry[] = [];
  for (const draft of drafts) {
    const email = emails.get(draft.incoming_email_id);
    if (!email) continue;
    entries.push({ email_id: email.id, email, draft_id: draft.id, draft_text: draft.text, action: "review", ...draft.metadata });
  }
  return entries.sort((first, second) => second.email.received_at.localeCompare(first.email.received_at));
}
