import { AlertCircle, Ban, Check, ChevronLeft, ChevronRight, Loader2, PenLine, Redo2, RefreshCw, Save, Send, SkipForward, Trash2, Undo2 } from "lucide-react";
import { DraftSectionsView } from "../composer/DraftSectionsView";
import type { ComposerTextSet } from "../composer/texts";
import type { ReviewStatus } from "./reviewModel";
import type { ReviewTextSet } from "./texts";
import type { DraftReview } from "./useDraftReview";

interface ReviewEditorProps {
  review: DraftReview;
  texts: ReviewTextSet;
  composerTexts: ComposerTextSet;
}

const statusLook: Record<ReviewStatus, { icon: typeof Check; tone: string }> = {
  sent: { icon: Check, tone: "text-emerald-700 dark:text-emerald-300" },
  saved: { icon: Save, tone: "text-accent-700 dark:text-accent-300" },
  skipped: { icon: SkipForward, tone: "text-ink-muted" },
  deleted: { icon: Ban, tone: "text-red-700 dark:text-red-300" },
};

function statusText(status: ReviewStatus, texts: ReviewTextSet): string {
  return { sent: texts.sentDone, saved: texts.saved, skipped: texts.skipped, deleted: texts.deleted }[status];
}

/** The draft of the current entry: its decision once made, else the error line and the editor. */
export function ReviewEditor({ review, texts, composerTexts }: ReviewEditorProps) {
  if (review.status) {
    const { icon: Icon, tone } = statusLook[review.status];
    return (
      <div role="status" className={`flex flex-1 flex-col items-center justify-center gap-2 text-lg font-semibold ${tone}`}>
        <Icon size={28} aria-hidden />
        {statusText(review.status, texts)}
      </div>
    );
  }
  const text = review.history.text;
  const showTextArea = review.editing || text.trim() === "";
  return (
    <div className="relative flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto p-5" aria-busy={review.generating}>
      {review.error && (
        <div role="alert" className="flex items-start gap-2 rounded-lg border border-red-200 bg-red-50 px-3 py-2 text-sm text-red-700 dark:border-red-400/30 dark:bg-red-500/10 dark:text-red-300">
          <AlertCircle size={16} className="mt-0.5 shrink-0" aria-hidden />
          <span className="flex-1">{review.error}</span>
          <button type="button" onClick={review.dismissError} aria-label={texts.dismissError} title={texts.dismissError} className="rounded-md px-1.5 text-base hover:bg-red-100 dark:hover:bg-red-500/20">
            ×
          </button>
        </div>
      )}
      {showTextArea ? (
        <textarea
          autoFocus={review.editing}
          data-draft-editor
          aria-label={texts.writeYourReply}
          placeholder={texts.writeYourReply}
          value={text}
          disabled={review.generating}
          onChange={(event) => review.typeText(event.target.value)}
          className="min-h-40 w-full flex-1 resize-y rounded-lg border border-line bg-surface px-3 py-2 text-sm leading-relaxed text-ink placeholder:text-ink-muted focus:border-accent-400 focus:outline-none"
        />
      ) : (
        <DraftSectionsView composer={review.paragraphs} texts={composerTexts} />
      )}
      {review.generating && !review.paragraphs.regeneratingSection && !review.paragraphs.refiningSection && (
        <div role="status" className="absolute inset-0 flex items-center justify-center gap-2 bg-surface text-sm text-ink-muted">
          <Loader2 size={16} className="animate-spin text-accent-500" aria-hidden />
          {texts.regenerating}
        </div>
      )}
    </div>
  );
}

const footerButton =
  "inline-flex items-center gap-1.5 rounded-lg px-2.5 py-1.5 text-xs font-semibold text-ink hover:bg-surface-muted disabled:opacity-40 disabled:hover:bg-transparent";

/** Previous and next around the per-entry actions; everything waits while a send or save runs. */
export function ReviewFooter({ review, count, texts }: { review: DraftReview; count: number; texts: ReviewTextSet }) {
  const busy = review.sending || review.saving || review.bulkRunning;
  const decided = review.status !== undefined;
  const blocked = busy || decided;
  const blank = review.history.text.trim() === "";
  return (
    <footer className="flex flex-wrap items-center gap-1 border-t border-line px-4 py-2.5">
      <button type="button" className={footerButton} disabled={busy || review.index === 0} onClick={() => review.goTo(review.index - 1)}>
        <ChevronLeft size={14} aria-hidden />
        {texts.previous}
      </button>
      <span className="mx-1 h-5 w-px bg-line" aria-hidden />
      <button type="button" className={footerButton} title={`${texts.undo}${texts.undoHint}`} aria-label={texts.undo} disabled={blocked || review.generating || !review.history.canUndo} onClick={review.history.undo}>
        <Undo2 size={14} aria-hidden />
      </button>
      <button type="button" className={footerButton} title={`${texts.redo}${texts.redoHint}`} aria-label={texts.redo} disabled={blocked || review.generating || !review.history.canRedo} onClick={review.history.redo}>
        <Redo2 size={14} aria-hidden />
      </button>
      <button type="button" className={footerButton} aria-pressed={review.editing} disabled={blocked} onClick={() => review.setEditing(!review.editing)}>
        {review.editing ? <Check size={14} aria-hidden /> : <PenLine size={14} aria-hidden />}
        {review.editing ? texts.done : texts.edit}
      </button>
      <button type="button" className={footerButton} disabled={blocked || review.generating} onClick={() => void review.generate({ kind: "auto" })}>
        <RefreshCw size={14} className={review.generating ? "animate-spin" : ""} aria-hidden />
        {review.generating ? texts.regenerating : texts.regenerate}
      </button>
      <span className="ml-auto flex items-center gap-1">
        <button type="button" className={footerButton} disabled={blocked} onClick={review.skip}>
          <SkipForward size={14} aria-hidden />
          {texts.skip}
        </button>
        <button type="button" className={`${footerButton} text-red-700 dark:text-red-300`} disabled={blocked} onClick={() => review.setConfirmation("deleteOne")}>
          <Trash2 size={14} aria-hidden />
          {texts.delete}
        </button>
        <button type="button" className={`${footerButton} border border-line`} disabled={blocked || review.generating || blank} onClick={() => void review.save()}>
          {review.saving ? <Loader2 size={14} className="animate-spin" aria-hidden /> : <Save size={14} aria-hidden />}
          {texts.save}
        </button>
        <button
          type="button"
          className="inline-flex items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-1.5 text-xs font-semibold text-white hover:bg-accent-700 disabled:opacity-50"
          disabled={blocked || review.generating || blank}
          onClick={() => void review.send()}
        >
          {review.sending ? <Loader2 size={14} className="animate-spin" aria-hidden /> : <Send size={14} aria-hidden />}
          {review.sending ? texts.sending : texts.send}
        </button>
        <span className="mx-1 h-5 w-px bg-line" aria-hidden />
        <button type="button" className={footerButton} disabled={busy || review.index >= count - 1} onClick={() => review.goTo(review.index + 1)}>
          {texts.next}
          <ChevronRight size={14} aria-hidden />
        </button>
      </span>
    </footer>
  );
}

