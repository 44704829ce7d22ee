import type { FaqResolvedEmail } from "../api";

/** What the draft review dialog steps through: one prepared reply and the mail it answers. */
export interface ReviewEntry {
  email_id: string;
  email: {
    id: string;
    from_email: string;
    from_name: string;
    subject: string;
    body_text: string;
    received_at: string;
    priority_level?: string;
  };
  draft_id: string;
  draft_text: string;
  action: "review";
  faq_tool_used: true;
  faq_template_id?: string;
}

export interface DraftRecord {
  id: string;
  /** The reply text. */
  text: string;
  incoming_email_id?: string;
}

export interface EmailRecord {
  id: string;
  from_email: string;
  from_name?: string;
  subject: string;
  body_text?: string;
  body?: string;
  body_html?: string;
  received_at: string;
  priority_level?: string;
}

export interface ReviewSources {
  getDraft: (id: string) => Promise<DraftRecord | undefined>;
  getEmail: (id: string) => Promise<EmailRecord | undefined>;
}

export interface LoadedReview {
  entries: ReviewEntry[];
  /** Where the dialog starts: the clicked row's entry. */
  startIndex: number;
  /** The clicked row's draft could not be read. */
  clickedMissing: boolean;
}

/** A display name alone, without the address part ("Ann <ann@x>" → "Ann"). */
const nameOf = (value: string | undefined) => (value ?? "").split("<")[0]!.trim();

/**
 * Reads every reviewable row's draft and mail; a row whose draft cannot be read is skipped.
 * A mail that cannot be read still lets the draft be reviewed with what the row knows.
 */
export async function loadReviewEntries(rows: readonly FaqResolvedEmail[], clicked: FaqResolvedEmail, sources: ReviewSources): Promise<LoadedReview> {
  const loaded = await Promise.all(
    rows.map(async (row) => {
      const draft = await sources.getDraft(row.draftId ?? "").catch(() => undefined);
      if (!draft) return null;
      const emailId = row.emailId || draft.incoming_email_id || "";
      const email = emailId ? await sources.getEmail(emailId).catch(() => undefined) : undefined;
      const entry: ReviewEntry = {
        email_id: emailId,
        email: {
          id: emailId,
          from_email: email?.from_email ?? row.fromEmail,
          from_name: nameOf(email?.from_name),
          subject: email?.subject ?? row.subject,
          body_text: email?.body_text || email?.body || email?.body_html || "",
          received_at: email?.received_at ?? row.receivedAt ?? "",
          priority_level: email?.priority_level,
        },
        draft_id: draft.id || (row.draftId ?? ""),
        draft_text: draft.text,
        action: "review",
        faq_tool_used: true,
        faq_template_id: row.faq?.id,
      };
      return { row, entry };
    }),
  );
  const found = loaded.filter((item): item is { row: FaqResolvedEmail; entry: ReviewEntry } => item !== null);
  const startIndex = found.findIndex((item) => item.row === clicked);
  return { entries: found.map((item) => item.entry), startIndex: Math.max(0, startIndex), clickedMissing: startIndex < 0 };
}
