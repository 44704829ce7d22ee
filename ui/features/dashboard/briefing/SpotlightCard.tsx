import { useState } from "react";
import { AlertTriangle, BarChart3, Eye, EyeOff, Lightbulb } from "lucide-react";
import type { Texts } from "@/core/i18n";
import { formatPipelineValue, insightTarget, type BriefingTarget, type Spotlight } from "./briefingModel";
import type { DailyBriefing } from "./briefingRecords";
import type { briefingTexts } from "./texts";

interface SpotlightCardProps {
  spotlight: Spotlight;
  briefing: DailyBriefing;
  showCRM: boolean;
  locale: string;
  texts: Texts<(typeof briefingTexts)["da"]>;
  onOpen: (target: BriefingTarget) => void;
  onHide: (emailId: string) => void;
}

const buttonClass =
  "shrink-0 rounded-lg border border-line px-3 py-1 text-xs font-medium hover:bg-surface focus-visible:outline-2 focus-visible:outline-accent-500";

function CardHeading({ icon: Icon, title, extra }: { icon: typeof Lightbulb; title: string; extra?: number }) {
  return (
    <div className="flex items-center gap-2">
      <Icon className="size-4 text-accent-500" aria-hidden="true" />
      <h3 className="text-sm font-semibold">{title}</h3>
      {extra !== undefined && extra > 0 && (
        <span className="rounded-full bg-accent-100 px-2 py-0.5 text-xs font-medium text-accent-700 dark:bg-accent-500/20 dark:text-accent-200">+{extra}</span>
      )}
    </div>
  );
}

/** The one further card of the briefing: insights, a deal alert, a watched topic or the pipeline. */
export function SpotlightCard({ spotlight, briefing, showCRM, locale, texts, onOpen, onHide }: SpotlightCardProps) {
  const [expanded, setExpanded] = useState(false);
  const frame = "rounded-xl border border-line bg-surface-muted/60 p-4";

  if (spotlight.kind === "insights") {
    const { insights } = spotlight;
    const shown = expanded ? insights : insights.slice(0, 1);
    return (
      <div className={frame} data-spotlight="insights">
        <CardHeading icon={Lightbulb} title={texts.aiInsights} extra={insights.length - 1} />
        <ul className="mt-3 flex flex-col gap-2">
          {shown.map((insight) => {
            const target = insightTarget(insight, showCRM);
            return (
              <li key={insight.id} onClick={target ? () => onOpen(target) : undefined}
                className={`flex items-center gap-3 rounded-lg bg-surface px-3 py-2.5 text-sm ${target ? "cursor-pointer hover:bg-accent-50 dark:hover:bg-accent-500/10" : ""}`}>
                <span className="min-w-0 flex-1">{insight.text}</span>
                {target && (
                  <button type="button" className={buttonClass} onClick={(event) => { event.stopPropagation(); onOpen(target); }}>
                    {insight.action?.label ?? texts.view}
                  </button>
                )}
              </li>
            );
          })}
        </ul>
        {insights.length > 1 && (
          <button type="button" onClick={() => setExpanded(!expanded)} aria-expanded={expanded}
            className="mt-2 text-xs font-medium text-accent-600 hover:underline dark:text-accent-300">
            {expanded ? texts.showLess : `${texts.showMore} (${insights.length - 1})`}
          </button>
        )}
      </div>
    );
  }

  if (spotlight.kind === "dealAlert") {
    const { alert } = spotlight;
    const open = () => alert.deal_id && onOpen({ kind: "deal", id: alert.deal_id });
    return (
      <div className={frame} data-spotlight="deal-alert">
        <CardHeading icon={AlertTriangle} title={texts.dealAlerts} />
        <div onClick={open} className="mt-3 flex cursor-pointer items-center gap-3 rounded-lg bg-surface px-3 py-2.5 hover:bg-accent-50 dark:hover:bg-accent-500/10">
          <div className="min-w-0 flex-1">
            <p className="truncate text-sm font-medium">{alert.title}</p>
            {alert.subtitle && <p className="truncate text-xs text-ink-muted">{alert.subtitle}</p>}
          </div>
          <button type="button" className={buttonClass} onClick={(event) => { event.stopPropagation(); open(); }}>
            {alert.action.label}
          </button>
        </div>
      </div>
    );
  }

  if (spotlight.kind === "watcher") {
    const { match } = spotlight;
    return (
      <div className={frame} data-spotlight="watcher">
        <CardHeading icon={Eye} title={texts.watchedTopics} />
        <div className="mt-3 flex items-center gap-3 rounded-lg bg-surface px-3 py-2.5">
          <div className="min-w-0 flex-1">
            <p className="truncate text-sm font-medium">{match.subject}</p>
            <p className="truncate text-xs text-ink-muted">{texts.from}: {match.sender_name}</p>
            <div className="mt-1 flex gap-1">
              {match.watcher_names.slice(0, 2).map((name) => (
                <span key={name} className="rounded-full bg-accent-100 px-2 py-0.5 text-[11px] text-accent-700 dark:bg-accent-500/20 dark:text-accent-200">{name}</span>
              ))}
            </div>
          </div>
          {match.email_id && (
            <>
              <button type="button" className={buttonClass} onClick={() => onOpen({ kind: "email", id: match.email_id! })}>{texts.view}</button>
              <button type="button" title={texts.hide} aria-label={texts.hide} onClick={() => onHide(match.email_id!)}
                className="shrink-0 rounded p-1 text-ink-muted hover:bg-surface-muted hover:text-ink">
                <EyeOff className="size-4" aria-hidden="true" />
              </button>
            </>
          )}
        </div>
      </div>
    );
  }

  const { pipeline } = briefing;
  return (
    <div className={frame} data-spotlight="pipeline">
      <CardHeading icon={BarChart3} title={texts.pipeline} />
      <div className="mt-3 flex items-center gap-3">
        <div className="flex-1">
          <p className="text-sm">{pipeline.total_deals} {texts.dealsInNegotiation}</p>
          <p className="font-display text-2xl font-semibold">{formatPipelineValue(pipeline.total_value, locale)}</p>
        </div>
        <button type="button" className={buttonClass} onClick={() => onOpen({ kind: "deals" })}>{texts.viewOverview}</button>
      </div>
    </div>
  );
}
