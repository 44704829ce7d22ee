import { Forward, Sparkles, X } from "lucide-react";
import type { DetailTextSet } from "../texts";

interface ReplyPlaceholderProps {
  kind: "composer" | "forward";
  /** What the user started from, e.g. "AI Auto" or an FAQ question. */
  startedFrom?: string;
  onClose: () => void;
  texts: DetailTextSet;
}

/** Stands where the reply composer and the forward panel will open, and says that they are coming. */
export function ReplyPlaceholder({ kind, startedFrom, onClose, texts }: ReplyPlaceholderProps) {
  const Icon = kind === "composer" ? Sparkles : Forward;
  return (
    <section
      aria-label={kind === "composer" ? texts.composerTitle : texts.forwardTitle}
      className="m-6 flex flex-col gap-2 rounded-xl border border-dashed border-accent-300 bg-accent-50/50 p-5 dark:border-accent-500/40 dark:bg-accent-500/10"
    >
      <div className="flex items-center gap-2">
        <Icon size={16} className="text-accent-600 dark:text-accent-300" aria-hidden />
        <h3 className="flex-1 text-sm font-semibold text-ink">{kind === "composer" ? texts.composerTitle : texts.forwardTitle}</h3>
        <button type="button" autoFocus onClick={onClose} aria-label={texts.close} title={texts.close} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted hover:text-ink">
          <X size={16} aria-hidden />
        </button>
      </div>
      {startedFrom && <p className="text-xs font-medium text-ink-muted">{startedFrom}</p>}
      <p className="text-sm text-ink-muted">{kind === "composer" ? texts.composerComingSoon : texts.forwardComingSoon}</p>
    </section>
  );
}
