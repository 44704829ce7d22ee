import { useState } from "react";
import { Briefcase, CheckSquare, Clock, EyeOff, Flame, Target } from "lucide-react";
import type { Texts } from "@/core/i18n";
import type { PriorityItem } from "./briefingRecords";
import { itemEmailId, moreItemCount, shownItemCount } from "./briefingModel";
import type { briefingTexts } from "./texts";

interface FocusCardProps {
  items: PriorityItem[];
  limit: number;
  texts: Texts<(typeof briefingTexts)["da"]>;
  onAction: (item: PriorityItem) => void;
  onHide: (emailId: string) => void;
}

function ItemIcon({ item }: { item: PriorityItem }) {
  const className = "size-4 shrink-0";
  if (item.type === "task") return <CheckSquare className={`${className} text-emerald-500`} aria-hidden="true" />;
  if (item.priority === "high") return <Flame className={`${className} text-orange-500`} aria-hidden="true" />;
  if (item.type === "deal") return <Briefcase className={`${className} text-accent-500`} aria-hidden="true" />;
  return <Clock className={`${className} text-ink-muted`} aria-hidden="true" />;
}

/** "Today's focus": the service's ranked items, one at first and more on request. */
export function FocusCard({ items, limit, texts, onAction, onHide }: FocusCardProps) {
  const [expanded, setExpanded] = useState(false);
  const shown = items.slice(0, shownItemCount(items.length, expanded, limit));
  return (
    <div className="rounded-xl border border-line bg-surface-muted/60 p-4">
      <div className="flex items-center gap-2">
        <Target className="size-4 text-accent-500" aria-hidden="true" />
        <h3 className="text-sm font-semibold">{texts.todaysFocus}</h3>
        {items.length > 1 && (
          <span className="rounded-full bg-accent-100 px-2 py-0.5 text-xs font-medium text-accent-700 dark:bg-accent-500/20 dark:text-accent-200">
            +{items.length - 1}
          </span>
        )}
      </div>
      <ol className="mt-3 flex flex-col gap-2">
        {shown.map((item, index) => {
          const emailId = itemEmailId(item);
          return (
            <li key={item.id} className="flex items-center gap-3 rounded-lg bg-surface px-3 py-2.5">
              <span className="text-xs font-semibold text-ink-muted">{index + 1}.</span>
              <ItemIcon item={item} />
              <div className="min-w-0 flex-1">
                <p className="truncate text-sm font-medium">{item.title}</p>
                {item.subtitle && <p className="truncate text-xs text-ink-muted">{item.subtitle}</p>}
              </div>
              <button type="button" onClick={() => onAction(item)}
                className="shrink-0 rounded-lg bg-accent-600 px-3 py-1 text-xs font-semibold text-white hover:bg-accent-700 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500">
                {item.action.label}
              </button>
              {emailId && (
                <button type="button" title={texts.hide} aria-label={texts.hide} onClick={() => onHide(emailId)}
                  className="shrink-0 rounded p-1 text-ink-muted hover:bg-surface-muted hover:text-ink">
                  <EyeOff className="size-4" aria-hidden="true" />
                </button>
              )}
            </li>
          );
        })}
      </ol>
      {items.length > 1 && (
        <button type="button" onClick={() => setExpanded(!expanded)} aria-expanded={expanded}
          className="mt-2 text-xs font-medium text-accent-600 hover:underline dark:text-accent-300">
          {expanded ? texts.showLess : `${texts.showMore} (${moreItemCount(items.length, limit)})`}
        </button>
      )}
    </div>
  );
}
