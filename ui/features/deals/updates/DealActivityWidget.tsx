import { Activity, AlertCircle, ArrowRightLeft, CheckCircle2, PlusCircle, RotateCw, Sparkles, X, XCircle, Zap, type LucideIcon } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { commonTexts, localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { getDealActivityFeed } from "../api";
import { formatMoney } from "../board/boardModel";
import type { DealActivityFeed } from "../dealRecords";
import { dealKeys } from "../queryKeys";
import { activityTexts } from "../texts";
import { ageLabel } from "./notificationModel";

const POLL_MS = 60_000;
const SHOWN_EVENTS = 5;
const emptyFeed: DealActivityFeed = { newDeals: 0, stageChanges: 0, pendingSuggestions: 0, activities: [] };

// The service's own words for its events; the same in every language.
const eventKinds: Record<string, { label: string; icon: LucideIcon; tone: string }> = {
  deal_created: { label: "Ny deal", icon: PlusCircle, tone: "bg-emerald-500/10 text-emerald-600 dark:text-emerald-400" },
  stage_changed: { label: "Stage ændret", icon: ArrowRightLeft, tone: "bg-sky-500/10 text-sky-600 dark:text-sky-400" },
  stage_auto_changed: { label: "Auto stage-ændring", icon: Zap, tone: "bg-violet-500/10 text-violet-600 dark:text-violet-400" },
  stage_suggestion_accepted: { label: "Forslag accepteret", icon: CheckCircle2, tone: "bg-emerald-500/10 text-emerald-600 dark:text-emerald-400" },
  stage_suggestion_rejected: { label: "Forslag afvist", icon: XCircle, tone: "bg-red-500/10 text-red-600 dark:text-red-400" },
  stage_suggestion_created: { label: "Nyt forslag", icon: Sparkles, tone: "bg-amber-500/10 text-amber-600 dark:text-amber-400" },
};
const otherKind = { icon: Activity, tone: "bg-surface-muted text-ink-muted" };

/** A service without the feed answers "not found"; that is no activity rather than a failure. */
function isMissingFeed(error: unknown): boolean {
  if ((error as { status?: unknown } | undefined)?.status === 404) return true;
  const message = error instanceof Error ? error.message : String(error ?? "");
  return /404|not found|does not exist/i.test(message);
}

interface DealActivityWidgetProps {
  /** Opens a deal; without it the board opens at the deal. */
  onOpenDeal?: (dealId: string) => void;
}

/** The last day's deal events and counters on the dashboard; refreshes itself while shown. */
export function DealActivityWidget({ onOpenDeal }: DealActivityWidgetProps) {
  const texts = useTexts(activityTexts);
  const common = useTexts(commonTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const navigate = useNavigate();
  // Hiding is this view's own business: nothing is sent, and a new visit shows them again.
  const [hidden, setHidden] = useState<ReadonlySet<string>>(() => new Set());
  const query = useApiQuery<DealActivityFeed>({
    queryKey: dealKeys.activityFeed,
    queryFn: () => getDealActivityFeed(),
    pollInterval: POLL_MS,
    onError: (error) => console.warn("[DealActivity] feed:", error),
  });

  const missing = query.error !== undefined && isMissingFeed(query.error);
  const failed = query.error !== undefined && !missing;
  const feed = missing ? emptyFeed : query.data;
  const openDeal = (dealId: string) => (onOpenDeal ? onOpenDeal(dealId) : navigate(`/deals?id=${encodeURIComponent(dealId)}`));
  const events = (feed?.activities ?? []).filter((event) => !hidden.has(event.id)).slice(0, SHOWN_EVENTS);
  const now = Date.now();
  const ageTexts = { justNow: texts.justNow, minutes: texts.minutes, hours: common.hourSuffixShort };

  return (
    <section aria-label={texts.title} className="rounded-2xl border border-line bg-surface p-5 text-ink shadow-sm">
      <div className="mb-4 flex items-center gap-3">
        <Activity className="size-5 text-accent-500" aria-hidden="true" />
        <h2 className="font-display text-lg font-semibold">{texts.title}</h2>
        {feed && feed.pendingSuggestions > 0 && (
          <span data-testid="deal-activity-badge" className="rounded-full bg-accent-600 px-2 py-0.5 text-xs font-semibold text-white">
            {feed.pendingSuggestions}
          </span>
        )}
      </div>

      {failed ? (
        <div role="alert" className="flex flex-col items-center gap-3 py-6 text-center text-sm">
          <AlertCircle className="size-6 text-red-500" aria-hidden="true" />
          <p className="text-ink-muted">{texts.loadFailed}</p>
          <button type="button" disabled={query.loading} onClick={() => void query.reload()}
            className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 font-medium hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500 disabled:opacity-50">
            <RotateCw className={`size-3.5 ${query.loading ? "animate-spin" : ""}`} aria-hidden="true" />
            {texts.retry}
          </button>
        </div>
      ) : !feed ? (
        <p role="status" className="py-6 text-center text-sm text-ink-muted">{texts.loading}</p>
      ) : (
        <>
          {(feed.newDeals > 0 || feed.stageChanges > 0 || feed.pendingSuggestions > 0) && (
            <div className="mb-3 flex flex-wrap gap-2 text-sm">
              {feed.newDeals > 0 && (
                <span data-counter="new-deals" className="rounded-lg bg-surface-muted px-3 py-1.5">
                  <span className="font-semibold">{feed.newDeals}</span> {texts.newDeals}
                </span>
              )}
              {feed.stageChanges > 0 && (
                <span data-counter="stage-changes" className="rounded-lg bg-surface-muted px-3 py-1.5">
                  <span className="font-semibold">{feed.stageChanges}</span> {texts.stageChanges}
                </span>
              )}
              {feed.pendingSuggestions > 0 && (
                <button type="button" data-counter="suggestions" onClick={() => navigate("/deals?view=suggestions")}
                  className="rounded-lg bg-accent-50 px-3 py-1.5 text-accent-700 hover:bg-accent-100 focus-visible:outline-2 focus-visible:outline-accent-500 dark:bg-accent-500/15 dark:text-accent-300">
                  <span className="font-semibold">{feed.pendingSuggestions}</span> {texts.suggestionsPending}
                </button>
              )}
            </div>
          )}
          {events.length === 0 ? (
            <p className="py-6 text-center text-sm text-ink-muted">{texts.empty}</p>
          ) : (
            <ul className="divide-y divide-line">
              {events.map((event) => {
                const kind = eventKinds[event.type];
                const Icon = kind?.icon ?? otherKind.icon;
                const label = kind?.label ?? event.type;
                const hideLabel = event.type === "stage_suggestion_created" ? texts.reject : texts.dismiss;
                return (
                  <li key={event.id} data-event-id={event.id} className="flex items-center gap-3 py-2.5">
                    <span className={`flex size-8 shrink-0 items-center justify-center rounded-lg ${kind?.tone ?? otherKind.tone}`}>
                      <Icon className="size-4" aria-hidden="true" />
                    </span>
                    <button type="button" onClick={() => openDeal(event.dealId)}
                      className="min-w-0 flex-1 rounded text-left focus-visible:outline-2 focus-visible:outline-accent-500">
                      <span className="block truncate text-sm font-medium">{event.dealTitle}</span>
                      <span className="block truncate text-xs text-ink-muted">
                        {event.dealValue !== undefined ? `${label} · ${formatMoney(event.dealValue, locale, "DKK")}` : label}
                      </span>
                    </button>
                    <span className="shrink-0 text-xs text-ink-muted">{ageLabel(event.createdAt, now, locale, ageTexts)}</span>
                    <button type="button" title={hideLabel} aria-label={`${hideLabel}: ${event.dealTitle}`}
                      onClick={() => setHidden((current) => new Set(current).add(event.id))}
                      className="rounded-md p-1.5 text-ink-muted hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500">
                      <X className="size-4" aria-hidden="true" />
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
        </>
      )}

      <div className="mt-3 border-t border-line pt-3">
        <button type="button" onClick={() => navigate("/deals")}
          className="text-sm font-medium text-accent-600 hover:underline focus-visible:outline-2 focus-visible:outline-accent-500 dark:text-accent-400">
          {texts.viewAll}
        </button>
      </div>
    </section>
  );
}
