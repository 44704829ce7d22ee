import type { FaqResolvedEmail } from "../api";

export type ResolvedFilter = "all" | "sent" | "draft";

/** One row per draft (the first wins), and only those the filter lets through. */
export function resolvedRows(emails: readonly FaqResolvedEmail[], filter: ResolvedFilter): FaqResolvedEmail[] {
  const seen = new Set<string>();
  return emails.filter((email) => {
    if (email.draftId) {
      if (seen.has(email.draftId)) return false;
      seen.add(email.draftId);
    }
    if (filter === "sent") return email.draftStatus === "sent";
    if (filter === "draft") return email.draftStatus === "draft";
    return true;
  });
}

/** 0.874 → 87; none when the score is missing. */
export function confidencePercent(score: number | null): number | null {
  return score === null ? null : Math.round(score * 100);
}

/** The bar never leaves its track. */
export function confidenceBarWidth(score: number | null): number {
  return Math.min(100, Math.max(0, (score ?? 0) * 100));
}

/** The rows the review dialog steps through: drafts not sent yet. */
export function reviewableRows(rows: readonly FaqResolvedEmail[]): FaqResolvedEmail[] {
  return rows.filter((row) => row.draftStatus === "draft" && Boolean(row.draftId));
}
