import type { Email, EmailDraft, ReviewEmail, ReviewEntry } from "@/features/mail";

export type { ReviewEntry };

export interface ReadyDraftSources {
  getDrafts: () => Promise<EmailDraft[]>;
  getEmail: (id: string) => Promise<Email | undefined>;
}

/** The name part of a "Name <address>" sender, else the sender as it is. */
function senderName(from: string): string {
  const name = from.split("<")[0].trim().replace(/^"|"$/g, "");
  return name;
}

export function reviewEmailOf(email: Email & { from?: string; created_at?: string; body?: string }): ReviewEmail {
  const from = email.from_email || email.from || "";
  return {
    id: email.id,
    from_email: from,
    from_name: email.from_name || senderName(email.from ?? from) || undefined,
    subject: email.subject,
    received_at: email.received_at || email.created_at || "",
    body_text: email.body_text || email.body || email.body_html || "",
  };
}

/**
 * The stored drafts that wait for review, each with its e-mail. A draft whose e-mail cannot be
 * read is left out.
 */
export async function loadReadyDraftEntries(sources: ReadyDraftSources): Promise<ReviewEntry[]> {
  const drafts = (await sources.getDrafts()).filter((draft) => draft.status === "draft" && draft.incoming_email_id !== "");
  const entries = await Promise.all(
    drafts.map(async (draft): Promise<ReviewEntry | undefined> => {
      try {
        const email = await sources.getEmail(draft.incoming_email_id);
        if (!email) return undefined;
        return { email_id: draft.incoming_email_id, email: reviewEmailOf(email), draft_id: draft.id, draft_text: draft.text, action: "review" };
      } catch (error) {
        console.warn("[Dashboard] ready draft without its e-mail:", error);
        return undefined;
      }
    }),
  );
  return entries.filter((entry) => entry !== undefined);
}
