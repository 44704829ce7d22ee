import * as Dialog from "@radix-ui/react-dialog";
import * as Popover from "@radix-ui/react-popover";
import { CircleHelp, Send, Trash2, X } from "lucide-react";
import { fillPlaceholders } from "@/core/i18n";
import { chipToneClasses } from "../detail/actionBar/actionBarModel";
import type { ReviewEntry, ReviewStatus, ReviewTool } from "./reviewModel";
import type { ReviewTextSet } from "./texts";

const TOOLS: readonly ReviewTool[] = ["faq", "calendar", "customer", "deal", "knowledge", "website"];

interface ReviewHeaderProps {
  index: number;
  count: number;
  remaining: number;
  busy: boolean;
  onDeleteAll: () => void;
  onSendAll: () => void;
  texts: ReviewTextSet;
}

const headerButton =
  "inline-flex items-center gap-1.5 rounded-lg px-3 py-1.5 text-xs font-semibold transition-colors duration-150 disabled:opacity-50";

/** Title and position, the tools explanation, the two bulk actions and the close button. */
export function ReviewHeader({ index, count, remaining, busy, onDeleteAll, onSendAll, texts }: ReviewHeaderProps) {
  return (
    <header className="flex flex-wrap items-center gap-3 border-b border-line px-5 py-3">
      <Dialog.Title className="font-display text-lg font-semibold">{texts.reviewDrafts}</Dialog.Title>
      <span className="rounded-full bg-surface-muted px-2.5 py-0.5 text-xs font-medium text-ink-muted dark:bg-white/5" data-testid="review-position">
        {index + 1} {texts.of} {count}
      </span>
      <ToolsExplanation texts={texts} />
      <span className="ml-auto flex items-center gap-2">
        <button type="button" onClick={onDeleteAll} disabled={busy} className={`${headerButton} border border-line text-red-700 hover:bg-red-50 dark:text-red-300 dark:hover:bg-red-500/10`}>
          <Trash2 size={14} aria-hidden />
          {texts.deleteAll}
        </button>
        <button type="button" onClick={onSendAll} disabled={busy || remaining === 0} className={`${headerButton} bg-accent-600 text-white hover:bg-accent-700`}>
          <Send size={14} aria-hidden />
          {texts.sendAll} ({remaining} {texts.remaining})
        </button>
        <Dialog.Close
          aria-label={texts.close}
          title={`${texts.close}${texts.escHint}`}
          className="rounded-lg p-1.5 text-ink-muted hover:bg-surface-muted hover:text-ink"
        >
          <X size={18} aria-hidden />
        </Dialog.Close>
      </span>
    </header>
  );
}

/** "How do tools work?": what each tool badge means, in its colour. */
function ToolsExplanation({ texts }: { texts: ReviewTextSet }) {
  return (
    <Popover.Root>
      <Popover.Trigger className="inline-flex items-center gap-1 rounded-lg px-2 py-1 text-xs font-medium text-accent-700 hover:bg-accent-50 dark:text-accent-300 dark:hover:bg-accent-500/10">
        <CircleHelp size={14} aria-hidden />
        {texts.howToolsWork}
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content sideOffset={6} align="start" className="z-50 w-80 rounded-xl border border-line bg-surface p-4 text-ink shadow-xl">
          <p className="text-sm text-ink-muted">{texts.toolsIntro}</p>
          <ul className="mt-3 flex flex-col gap-2">
            {TOOLS.map((tool) => (
              <li key={tool} className="flex items-start gap-2 text-sm">
                <span className={`shrink-0 rounded-full border px-2 py-0.5 text-[11px] font-semibold ${chipToneClasses[tool]}`}>{texts.tools[tool]}</span>
                <span className="text-ink-muted">{texts.toolHints[tool]}</span>
              </li>
            ))}
          </ul>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}

const dotTone: Record<ReviewStatus, string> = {
  sent: "bg-emerald-500",
  saved: "bg-accent-500",
  skipped: "bg-ink-muted",
  deleted: "bg-red-500/20",
};

interface ReviewDotsProps {
  entries: readonly ReviewEntry[];
  index: number;
  statuses: Readonly<Record<string, ReviewStatus | undefined>>;
  failures: Readonly<Record<string, string | undefined>>;
  onGoTo: (index: number) => void;
  texts: ReviewTextSet;
}

/** One dot per entry: the current one, the decided ones and the failed sends are marked. */
export function ReviewDots({ entries, index, statuses, failures, onGoTo, texts }: ReviewDotsProps) {
  return (
    <nav className="flex flex-wrap items-center gap-1.5 px-5 py-2" aria-label={texts.reviewDrafts}>
      {entries.map((entry, position) => {
        const status = statuses[entry.email_id];
        const failed = !status && failures[entry.email_id] !== undefined;
        const subject = entry.email.subject || texts.noSubject;
        const tone = status ? dotTone[status] : failed ? "bg-red-600" : "bg-line";
        return (
          <button
            key={entry.email_id}
            type="button"
            title={subject}
            aria-label={fillPlaceholders(texts.goToDraft, { position: position + 1, subject })}
            aria-current={position === index ? "step" : undefined}
            data-status={status ?? (failed ? "failed" : "none")}
            onClick={() => onGoTo(position)}
            className="group flex size-5 items-center justify-center rounded-full focus-visible:outline-2 focus-visible:outline-accent-500"
          >
            <span className={`block rounded-full transition-colors duration-150 ${tone} ${position === index ? "size-3 ring-2 ring-accent-500" : "size-2.5 group-hover:scale-125"}`} />
          </button>
        );
      })}
    </nav>
  );
}
