import { Forward, X } from "lucide-react";
import type { DetailTextSet } from "../texts";

interface ReplyPlaceholderProps {
  onClose: () => void;
  texts: DetailTextSet;
}

/** Stands where the forward panel will open, and says that it is coming. */
export function ReplyPlaceholder({ onClose, texts }: ReplyPlaceholderProps) {
  return (
    <section
      aria-label={texts.forwardTitle}
      className="m-6 flex flex-col gap-2 rounded-xl border border-dashed border-accent-300 bg-accent-50/50 p-5 dark:border-accent-500/40 dark:bg-accent-500/10"
    >
      <div className="flex items-center gap-2">
        <Forward size={16} className="text-accent-600 dark:text-accent-300" aria-hidden />
        <h3 className="flex-1 text-sm font-semibold text-ink">{texts.forwardTitle}</h3>
        <button type="button" autoFocus onClick={onClose} aria-label={texts.close} title={texts.close} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted hover:text-ink">
          <X size={16} aria-hidden />
        </button>
      </div>
      <p className="text-sm text-ink-muted">{texts.forwardComingSoon}</p>
    </section>
  );
}
