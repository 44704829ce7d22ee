import { DraftReviewModal } from "@/features/mail";
import type { ReviewEntry } from "./reviewEntries";

export interface DraftReviewProps {
  open: boolean;
  entries: ReviewEntry[];
  loading?: boolean;
  onClose: () => void;
  onComplete: () => void;
}

/** The mail feature's review dialog, as the dashboard's widgets open it. */
export function DraftReview({ open, entries, loading, onClose, onComplete }: DraftReviewProps) {
  return <DraftReviewModal open={open} entries={entries} loading={loading} onClose={onClose} onCompleted={onComplete} />;
}
