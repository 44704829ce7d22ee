import { useDraggable } from "@dnd-kit/core";
import { Check, GripVertical, X } from "lucide-react";
import { memo, type KeyboardEvent } from "react";
import type { Texts } from "@/core/i18n";
import { displayedProbability, scoreTone, type Deal, type StageSuggestion } from "../dealRecords";
import type { boardTexts } from "../texts";

const toneColors = { success: "#10B981", warning: "#F59E0B", error: "#EF4444" } as const;

interface DealCardProps {
  deal: Deal;
  suggestion?: StageSuggestion;
  suggestionLabel?: string;
  formatValue: (value: number) => string;
  texts: Texts<(typeof boardTexts)["da"]>;
  onOpen: (deal: Deal) => void;
  onStep: (deal: Deal, step: 1 | -1) => void;
  onAcceptSuggestion: (suggestion: StageSuggestion) => void;
  onRejectSuggestion: (suggestion: StageSuggestion) => void;
  /** Drawn in the drag overlay: no drag handle of its own. */
  overlay?: boolean;
}

export function cardDragId(deal: Deal): string {
  return `deal:${deal.id}`;
}

/** One deal on the board. Alt+→ / Alt+← move it a column; Enter opens it. */
export const DealCard = memo(function DealCard(props: DealCardProps) {
  const { deal, suggestion, texts, overlay } = props;
  const { attributes, listeners, setNodeRef, isDragging } = useDraggable({ id: cardDragId(deal), data: { deal }, disabled: overlay });
  const probability = displayedProbability(deal);

  const handleKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.altKey && (event.key === "ArrowRight" || event.key === "ArrowLeft")) {
      event.preventDefault();
      props.onStep(deal, event.key === "ArrowRight" ? 1 : -1);
    } else if (event.key === "Enter") {
      event.preventDefault();
      props.onOpen(deal);
    }
  };

  return (
    <div
      ref={overlay ? undefined : setNodeRef}
      role="button"
      tabIndex={0}
      aria-roledescription="deal"
      aria-keyshortcuts="Alt+ArrowRight Alt+ArrowLeft"
      data-deal-id={deal.id}
      onClick={() => props.onOpen(deal)}
      onKeyDown={handleKeyDown}
      className={`group relative rounded-lg border border-line bg-surface p-3 text-left shadow-sm transition-shadow duration-150 hover:shadow-md focus-visible:outline-2 focus-visible:outline-accent-500 ${isDragging ? "opacity-40" : ""} ${overlay ? "rotate-2 shadow-xl" : ""}`}
    >
      {deal.healthScore !== undefined && deal.healthScore > 0 && (
        <span className="absolute inset-x-0 top-0 h-0.5 rounded-t-lg" style={{ backgroundColor: toneColors[scoreTone(deal.healthScore)] }} />
      )}
      <div className="flex items-start gap-2">
        <button
          type="button"
          title={texts.dragToMove}
          aria-label={texts.dragToMove}
          className="-ml-1 cursor-grab rounded p-0.5 text-ink-muted opacity-60 hover:opacity-100 active:cursor-grabbing"
          onClick={(event) => event.stopPropagation()}
          {...(overlay ? {} : listeners)}
          {...(overlay ? {} : attributes)}
        >
          <GripVertical className="size-4" aria-hidden="true" />
        </button>
        <div className="min-w-0 flex-1">
          <p className="truncate text-sm font-semibold">{deal.title}</p>
          {deal.customer && <p className="truncate text-xs text-ink-muted">{deal.customer.name || deal.customer.email}</p>}
        </div>
        {deal.priority === "high" && (
          <span className="shrink-0 rounded bg-red-500/10 px-1.5 py-0.5 text-[11px] font-semibold text-red-600 dark:text-red-400">{texts.high}</span>
        )}
      </div>
      <div className="mt-2 flex items-center justify-between text-xs">
        <span className="font-medium">{deal.value ? props.formatValue(deal.value) : ""}</span>
        <span className="text-ink-muted" style={{ color: toneColors[scoreTone(probability)] }}>
          {Math.round(probability)}%
        </span>
      </div>
      {suggestion && (
        <div className="mt-2 flex items-center gap-1 rounded-md bg-accent-50 px-2 py-1 text-xs text-accent-700 dark:bg-accent-500/15 dark:text-accent-300">
          <span className="flex-1 truncate">
            {texts.aiChip}
            {props.suggestionLabel}
          </span>
          <button type="button" title={texts.reject} aria-label={texts.reject} className="rounded p-0.5 hover:bg-black/5 dark:hover:bg-white/10"
            onClick={(event) => { event.stopPropagation(); props.onRejectSuggestion(suggestion); }}>
            <X className="size-3.5" aria-hidden="true" />
          </button>
          <button type="button" title={texts.accept} aria-label={texts.accept} className="rounded p-0.5 hover:bg-black/5 dark:hover:bg-white/10"
            onClick={(event) => { event.stopPropagation(); props.onAcceptSuggestion(suggestion); }}>
            <Check className="size-3.5" aria-hidden="true" />
          </button>
        </div>
      )}
    </div>
  );
});
