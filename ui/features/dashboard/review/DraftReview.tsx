import { DialogShell } from "../widgets/DialogShell";
import type { ReviewEntry } from "./reviewEntries";

export interface DraftReviewProps {
  open: boolean;
  entries: ReviewEntry[];
  loading?: boolean;
  onClose: () => void;
  onComplete: () => void;
}

// Stand-in until the mail feature's review dialog is merged.
export function DraftReview({ open, entries, loading, onClose }: DraftReviewProps) {
  return (
    <DialogShell open={open} onOpenChange={(isOpen) => !isOpen && onClose()} title="Review drafts" closeLabel="Close">
      {loading || entries.length === 0 ? <p>Loading drafts...</p> : entries.map((entry) => <p key={entry.email_id}>{entry.email.subject}</p>)}
    </DialogShell>
  );
}
