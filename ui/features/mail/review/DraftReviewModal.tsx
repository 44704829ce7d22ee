import * as Dialog from "@radix-ui/react-dialog";
import { Loader2, Send, Trash2 } from "lucide-react";
import { useState } from "react";
import { ConfirmDialog } from "@/core/dialogs/ConfirmDialog";
import { useTexts } from "@/core/i18n";
import { useAppMode } from "@/frame/appMode";
import { composerTexts } from "../composer/texts";
import { MailContextPicker } from "../detail/MailContextPicker";
import { detailTexts } from "../texts";
import type { ReviewEntry } from "./reviewModel";
import { ReviewEditor, ReviewFooter } from "./ReviewEditor";
import { ReviewDots, ReviewHeader } from "./ReviewHeader";
import { ReviewSidebar } from "./ReviewSidebar";
import { reviewTexts, type ReviewTextSet } from "./texts";
import { useDraftReview } from "./useDraftReview";
import { useReviewKeys } from "./useReviewKeys";
import { useReviewTools } from "./useReviewTools";

export interface DraftReviewModalProps {
  open: boolean;
  /** The drafts to review, in the order to review them. */
  entries: readonly ReviewEntry[];
  /** The caller is still gathering the entries. */
  loading?: boolean;
  /** Where the review starts; clamped to the list. */
  startIndex?: number;
  onClose: () => void;
  /** After the last send, or after "send all" or "delete all". */
  onCompleted: () => void;
}

const contentClass =
  "fixed top-1/2 left-1/2 z-50 flex max-h-[90vh] w-[min(76rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 flex-col overflow-hidden rounded-2xl border border-line bg-surface text-ink shadow-2xl outline-none";

/** Steps through prepared reply drafts one e-mail at a time: edit, send, save, skip or delete. */
export function DraftReviewModal({ open, entries, loading = false, startIndex, onClose, onCompleted }: DraftReviewModalProps) {
  const texts = useTexts(reviewTexts);
  const waiting = loading || entries.length === 0;
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm dark:bg-black/60" />
        {/* The dialog itself takes the focus on opening; its frame needs no focus ring. */}
        <Dialog.Content aria-describedby={undefined} style={{ outline: "none" }} className={`${contentClass} ${waiting ? "" : "h-[90vh]"}`}>
          {waiting ? (
            <div className="flex flex-col items-center gap-4 px-8 py-10">
              <Dialog.Title className="font-display text-lg font-semibold">{texts.reviewDrafts}</Dialog.Title>
              <p role="status" className="flex items-center gap-2 text-sm text-ink-muted">
                <Loader2 size={16} className="animate-spin text-accent-500" aria-hidden />
                {texts.loadingDrafts}
              </p>
            </div>
          ) : (
            <ReviewBody entries={entries} startIndex={startIndex} onCompleted={onCompleted} texts={texts} />
          )}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

interface ReviewBodyProps {
  entries: readonly ReviewEntry[];
  startIndex?: number;
  onCompleted: () => void;
  texts: ReviewTextSet;
}

function ReviewBody({ entries, startIndex, onCompleted, texts }: ReviewBodyProps) {
  const composer = useTexts(composerTexts);
  const detail = useTexts(detailTexts);
  const { showCRM } = useAppMode();
  const review = useDraftReview({ entries, startIndex, texts, onCompleted });
  const tools = useReviewTools(review.current);
  const [languageMenuOpen, setLanguageMenuOpen] = useState(false);
  const [pickingContext, setPickingContext] = useState(false);

  useReviewKeys(review.confirmation === null && !pickingContext, {
    undo: () => !review.generating && review.history.undo(),
    redo: () => !review.generating && review.history.redo(),
    previous: () => review.goTo(review.index - 1),
    next: () => review.goTo(review.index + 1),
  });

  const entry = review.current;
  if (!entry) return null;
  const queued = review.remaining;
  return (
    <>
      <ReviewHeader
        index={review.index}
        count={entries.length}
        remaining={review.remaining}
        busy={review.bulkRunning || review.sending || review.saving}
        onDeleteAll={() => review.setConfirmation("deleteAll")}
        onSendAll={() => review.setConfirmation("sendAll")}
        texts={texts}
      />
      <ReviewDots entries={entries} index={review.index} statuses={review.statuses} failures={review.failures} onGoTo={review.goTo} texts={texts} />
      <div className="flex min-h-0 flex-1 flex-row border-t border-line">
        <ReviewSidebar
          entry={entry}
          review={review}
          tools={tools}
          showCrm={showCRM}
          languageMenuOpen={languageMenuOpen}
          onLanguageMenuOpen={setLanguageMenuOpen}
          onPickContext={() => setPickingContext(true)}
          texts={texts}
          composerTexts={composer}
        />
        <section className="flex min-h-0 min-w-0 flex-1 flex-col" aria-label={entry.email.subject || texts.noSubject}>
          <ReviewEditor review={review} texts={texts} composerTexts={composer} />
        </section>
      </div>
      <ReviewFooter review={review} count={entries.length} texts={texts} />

      <ConfirmDialog
        open={review.confirmation === "sendAll"}
        icon={Send}
        title={texts.sendAllTitle}
        description={
          <>
            {texts.sendAllText}
            <span className="mt-3 block rounded-lg bg-surface-muted px-3 py-2 text-ink dark:bg-white/5">
              <strong data-testid="send-all-count">{queued} {texts.of} {entries.length}</strong> {texts.draftsWillBeSent}
            </span>
          </>
        }
        cancelLabel={texts.cancel}
        confirmLabel={texts.confirm}
        busyLabel={review.bulkRunning ? texts.sending : undefined}
        onAnswer={(confirmed) => (confirmed ? void review.sendAll() : review.setConfirmation(null))}
      />
      <ConfirmDialog
        open={review.confirmation === "deleteAll"}
        icon={Trash2}
        title={texts.deleteAllTitle}
        description={texts.deleteAllText}
        cancelLabel={texts.cancel}
        confirmLabel={texts.deleteAll}
        busyLabel={review.bulkRunning ? texts.deleteAll : undefined}
        onAnswer={(confirmed) => (confirmed ? void review.deleteAll() : review.setConfirmation(null))}
      />
      <ConfirmDialog
        open={review.confirmation === "deleteOne"}
        icon={Trash2}
        title={texts.deleteOneTitle}
        description={texts.deleteOneText}
        cancelLabel={texts.cancel}
        confirmLabel={texts.delete}
        onAnswer={(confirmed) => (confirmed ? review.deleteCurrent() : review.setConfirmation(null))}
      />
      {pickingContext && (
        <MailContextPicker
          open
          picked={review.contextEmails}
          onDone={(picked) => {
            review.setContextEmails(picked);
            setPickingContext(false);
          }}
          texts={detail}
        />
      )}
    </>
  );
}
