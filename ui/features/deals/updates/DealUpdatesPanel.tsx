import { AlertTriangle, ArrowRightLeft, Check, ChevronDown, Loader2, PlusCircle, Sparkles, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useSearchParams } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { commonTexts, localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { acceptStageSuggestion, batchNotificationAction, dismissNotification, getDealNotifications } from "../api";
import { emptyCounts, type DealNotification, type DealNotificationList } from "../dealRecords";
import { dealKeys } from "../queryKeys";
import { updatesTexts } from "../texts";
import {
  ageLabel,
  countsAfterAccept,
  countsAfterDismiss,
  describeNotification,
  inTab,
  valueBadge,
  type UpdatesTab,
} from "./notificationModel";

interface DealUpdatesPanelProps {
  /** Opens a deal of the board's loaded list. */
  onOpenDeal: (dealId: string) => void;
  onBoardReload: () => void;
}

const typeIcons = {
  stage_suggestion: Sparkles,
  deal_created: PlusCircle,
  stage_changed: ArrowRightLeft,
  stage_auto_changed: ArrowRightLeft,
  health_alert: AlertTriangle,
} as const;

/** The service's deal notifications under the board, by kind, with accept and dismiss. */
export function DealUpdatesPanel({ onOpenDeal, onBoardReload }: DealUpdatesPanelProps) {
  const texts = useTexts(updatesTexts);
  const common = useTexts(commonTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  // The dashboard's suggestion counter links here with view=suggestions: open on that tab.
  const [searchParams] = useSearchParams();
  const [showSuggestions] = useState(() => searchParams.get("view") === "suggestions");
  const [expanded, setExpanded] = useState(showSuggestions);
  const [tab, setTab] = useState<UpdatesTab>(showSuggestions ? "suggestions" : "all");
  const sectionRef = useRef<HTMLElement>(null);
  useEffect(() => {
    if (showSuggestions) sectionRef.current?.scrollIntoView?.({ block: "start" });
  }, [showSuggestions]);
  const [processing, setProcessing] = useState<string | null>(null);
  const query = useApiQuery<DealNotificationList>({
    queryKey: dealKeys.notifications,
    queryFn: () => getDealNotifications({ limit: 50 }),
    onError: (error) => console.error("[DealUpdates] Could not load notifications:", error),
  });
  const { setData, reload } = query;
  const loading = query.loading && !query.data;
  const notifications = query.error ? [] : (query.data?.notifications ?? []);
  const counts = query.error ? emptyCounts : (query.data?.counts ?? emptyCounts);
  const drop = (entry: DealNotification, nextCounts: DealNotificationList["counts"]) =>
    setData((current) => current && { notifications: current.notifications.filter((item) => item.id !== entry.id), counts: nextCounts });

  const handleAccept = async (entry: DealNotification) => {
    if (!entry.details.suggestionId) return;
    setProcessing(entry.id);
    try {
      await acceptStageSuggestion(entry.details.suggestionId);
      drop(entry, countsAfterAccept(counts));
      onBoardReload();
    } catch (error) {
      console.error("[DealUpdates] Accept failed:", error);
    } finally {
      setProcessing(null);
    }
  };

  const handleDismiss = async (entry: DealNotification) => {
    setProcessing(entry.id);
    try {
      await dismissNotification(entry.id);
      drop(entry, countsAfterDismiss(counts, entry.notificationType));
      if (entry.notificationType === "stage_suggestion") onBoardReload();
    } catch (error) {
      console.error("[DealUpdates] Dismiss failed:", error);
    } finally {
      setProcessing(null);
    }
  };

  const handleBatch = async (action: "accept_all" | "dismiss_all") => {
    setProcessing("batch");
    try {
      await batchNotificationAction(action);
      await reload();
      onBoardReload();
    } catch (error) {
      console.error("[DealUpdates] Batch action failed:", error);
    } finally {
      setProcessing(null);
    }
  };

  const now = Date.now();
  const subtitle =
    counts.stageSuggestions > 0
      ? `${counts.stageSuggestions} ${texts.suggestionsPending}`
      : counts.total > 0
        ? `${counts.total} ${texts.updates}`
        : texts.noUpdates;
  const others = counts.total - counts.stageSuggestions;
  const tabs: { key: UpdatesTab; label: string; count: number }[] = [
    { key: "all", label: texts.tabAll, count: counts.total },
    { key: "suggestions", label: texts.tabSuggestions, count: counts.stageSuggestions },
    { key: "new", label: texts.tabNew, count: counts.newDeals },
    { key: "changes", label: texts.tabChanges, count: counts.stageChanges },
    { key: "alerts", label: texts.tabAlerts, count: counts.healthAlerts },
  ];
  const typeLabels: Record<string, string> = {
    stage_suggestion: texts.typeSuggestion,
    deal_created: texts.typeCreated,
    stage_changed: texts.typeChanged,
    stage_auto_changed: texts.typeAutoChanged,
    health_alert: texts.typeAlert,
  };
  const shown = notifications.filter((entry) => inTab(entry, tab));

  return (
    <section ref={sectionRef} className="mx-6 mb-6 rounded-xl border border-line bg-surface" aria-label={texts.title}>
      <button
        type="button"
        aria-expanded={expanded}
        onClick={() => setExpanded((open) => !open)}
        className="flex w-full items-center gap-3 px-4 py-3 text-left"
      >
        <Sparkles className="size-4 text-accent-600" aria-hidden="true" />
        <span className="flex-1">
          <span className="block text-sm font-semibold">{texts.title}</span>
          <span className="block text-xs text-ink-muted">{loading ? texts.loading : subtitle}</span>
        </span>
        {counts.stageSuggestions > 0 && (
          <span className="rounded-full bg-accent-600 px-2 py-0.5 text-xs font-semibold text-white">{counts.stageSuggestions}</span>
        )}
        {others > 0 && <span className="rounded-full bg-surface-muted px-2 py-0.5 text-xs font-medium">{others}</span>}
        <ChevronDown className={`size-4 transition-transform duration-150 ${expanded ? "rotate-180" : ""}`} aria-hidden="true" />
      </button>
      {expanded && (
        <div className="border-t border-line px-4 py-3">
          <div className="flex flex-wrap items-center gap-1" role="tablist">
            {tabs.map((entry) => (
              <button
                key={entry.key}
                type="button"
                role="tab"
                aria-selected={tab === entry.key}
                onClick={() => setTab(entry.key)}
                className={`rounded-lg px-3 py-1.5 text-xs font-medium ${tab === entry.key ? "bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-300" : "text-ink-muted hover:bg-surface-muted"}`}
              >
                {entry.label}
                {entry.count > 0 && <span className="ml-1.5 opacity-70">{entry.count}</span>}
              </button>
            ))}
            {counts.stageSuggestions > 0 && tab !== "alerts" && (
              <span className="ml-auto flex gap-2">
                <button type="button" disabled={processing === "batch"} onClick={() => void handleBatch("accept_all")}
                  className="rounded-lg bg-accent-600 px-3 py-1.5 text-xs font-semibold text-white hover:bg-accent-700 disabled:opacity-50">
                  {texts.acceptAll}
                </button>
                <button type="button" disabled={processing === "batch"} onClick={() => void handleBatch("dismiss_all")}
                  className="rounded-lg border border-line px-3 py-1.5 text-xs font-medium hover:bg-surface-muted disabled:opacity-50">
                  {texts.dismissAll}
                </button>
              </span>
            )}
          </div>
          {loading ? (
            <p className="py-6 text-center text-sm text-ink-muted">{texts.loading}</p>
          ) : shown.length === 0 ? (
            <p className="py-6 text-center text-sm text-ink-muted">{texts.allCaughtUp}</p>
          ) : (
            <ul className="mt-3 divide-y divide-line">
              {shown.map((entry) => {
                const Icon = typeIcons[entry.notificationType as keyof typeof typeIcons] ?? Sparkles;
                const busy = processing === entry.id || processing === "batch";
                const badge = valueBadge(entry.dealValue, locale);
                return (
                  <li key={entry.id} className="flex items-start gap-3 py-2.5" data-testid="deal-update">
                    <Icon className="mt-0.5 size-4 shrink-0 text-accent-600" aria-hidden="true" />
                    <button type="button" className="min-w-0 flex-1 text-left" onClick={() => onOpenDeal(entry.dealId)}>
                      <span className="flex items-baseline gap-2">
                        <span className="truncate text-sm font-medium">{entry.dealTitle}</span>
                        <span className="shrink-0 text-xs text-ink-muted">
                          {ageLabel(entry.createdAt, now, locale, { justNow: texts.justNow, minutes: texts.minutes, hours: common.hourSuffixShort })}
                        </span>
                      </span>
                      <span className="block text-xs text-ink-muted">{describeNotification(entry, texts)}</span>
                      <span className="mt-1 flex flex-wrap gap-1">
                        <span className="rounded bg-surface-muted px-1.5 py-0.5 text-[11px]">{typeLabels[entry.notificationType] ?? entry.notificationType}</span>
                        {badge && <span className="rounded bg-surface-muted px-1.5 py-0.5 text-[11px]">{badge}</span>}
                        {entry.customerName && <span className="rounded bg-surface-muted px-1.5 py-0.5 text-[11px]">{entry.customerName}</span>}
                      </span>
                    </button>
                    {entry.actionRequired && (
                      <button type="button" title={texts.accept} aria-label={texts.accept} disabled={busy} onClick={() => void handleAccept(entry)}
                        className="rounded-md p-1.5 text-emerald-600 hover:bg-emerald-500/10 disabled:opacity-50">
                        {processing === entry.id ? <Loader2 className="size-4 animate-spin" aria-hidden="true" /> : <Check className="size-4" aria-hidden="true" />}
                      </button>
                    )}
                    <button type="button" title={texts.dismiss} aria-label={texts.dismiss} disabled={busy} onClick={() => void handleDismiss(entry)}
                      className="rounded-md p-1.5 text-ink-muted hover:bg-surface-muted disabled:opacity-50">
                      <X className="size-4" aria-hidden="true" />
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
        </div>
      )}
    </section>
  );
}
