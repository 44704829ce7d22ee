import { ApiError } from "@/core/api";
import { needsStoring, type ReviewEntry } from "./reviewModel";

/** The two calls a send makes; the dialog passes the real ones, tests their own. */
export interface ReviewSendCalls {
  createDraft: (emailId: string, text: string) => Promise<string>;
  sendDraft: (draftId: string) => Promise<void>;
}

/** A text an earlier attempt already stored: sent again as it is instead of stored twice. */
export interface StoredText {
  draftId: string;
  text: string;
}

export type SendOutcome =
  | { sent: true; draftId: string }
  | { sent: false; error: unknown; stored?: StoredText };

/**
 * Sends one entry's shown text. An edited or never-stored draft is stored first, unless an
 * earlier attempt stored this very text. A draft the service reports as already sent (a retry
 * after an answer that never arrived) counts as sent: the mail has left.
 */
export async function sendReviewEntry(
  entry: ReviewEntry,
  text: string,
  stored: StoredText | undefined,
  calls: ReviewSendCalls,
): Promise<SendOutcome> {
  let storedNow = stored;
  try {
    let draftId = entry.draft_id;
    if (needsStoring(entry, text)) {
      if (!storedNow || storedNow.text !== text) storedNow = { draftId: await calls.createDraft(entry.email_id, text), text };
      draftId = storedNow.draftId;
    }
    try {
      await calls.sendDraft(draftId);
    } catch (error) {
      if (!(error instanceof ApiError && error.status === 409)) throw error;
    }
    return { sent: true, draftId };
  } catch (error) {
    return { sent: false, error, stored: storedNow };
  }
}

/**
 * Sends the entries one after another, each its own request with its own outcome: a failure
 * is reported for its entry and the run goes on with the next.
 */
export async function sendEntries(
  queue: readonly ReviewEntry[],
  textOf: (entry: ReviewEntry) => string,
  storedOf: (entry: ReviewEntry) => StoredText | undefined,
  calls: ReviewSendCalls,
  onOutcome: (entry: ReviewEntry, outcome: SendOutcome) => void,
): Promise<SendOutcome[]> {
  const outcomes: SendOutcome[] = [];
  for (const entry of queue) {
    const outcome = await sendReviewEntry(entry, textOf(entry), storedOf(entry), calls);
    if (!outcome.sent) console.warn(`[DraftReview] send of ${entry.email_id} failed:`, outcome.error);
    onOutcome(entry, outcome);
    outcomes.push(outcome);
  }
  return outcomes;
}
