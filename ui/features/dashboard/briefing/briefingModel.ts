import type { BriefingSettings } from "./briefingSettings";
import type { BriefingInsight, DailyBriefing, DealAlert, PriorityItem, WatcherMatch } from "./briefingRecords";

export type DayPart = "morning" | "afternoon" | "evening";

/** Morning from 05:00, afternoon from 12:00, evening from 18:00 (local time). */
export function dayPartForHour(hour: number): DayPart {
  if (hour >= 5 && hour < 12) return "morning";
  if (hour >= 12 && hour < 18) return "afternoon";
  return "evening";
}

/** The header shows a sun from 06:00 to 17:59, else a moon. */
export function isDaytime(hour: number): boolean {
  return hour >= 6 && hour < 18;
}

/** The profile's first name, else the first word of its name. */
export function firstNameOf(profile: { first_name?: string; name?: string } | undefined): string | undefined {
  const first = profile?.first_name?.trim();
  if (first) return first;
  const word = profile?.name?.trim().split(/\s+/)[0];
  return word || undefined;
}

/** The e-mail an item is about: its own, else its action's. */
export function itemEmailId(item: PriorityItem): string | undefined {
  return item.email_id ?? item.action.email_id;
}

export function visibleFocusItems(items: readonly PriorityItem[], showCRM: boolean, hiddenEmailIds: ReadonlySet<string>): PriorityItem[] {
  return items.filter((item) => {
    if (!showCRM && item.type === "deal") return false;
    const emailId = itemEmailId(item);
    return emailId === undefined || !hiddenEmailIds.has(emailId);
  });
}

/** How many items a list shows collapsed (one) or expanded (up to the chosen count). */
export function shownItemCount(count: number, expanded: boolean, limit: number): number {
  return expanded ? Math.min(count, limit) : Math.min(count, 1);
}

/** The number after "Show more" on the focus card. */
export function moreItemCount(count: number, limit: number): number {
  return Math.max(0, Math.min(count - 1, limit - 1));
}

export type Spotlight =
  | { kind: "insights"; score: number; insights: BriefingInsight[] }
  | { kind: "dealAlert"; score: number; alert: DealAlert; alerts: DealAlert[] }
  | { kind: "watcher"; score: number; match: WatcherMatch }
  | { kind: "pipeline"; score: number };

const insightBonus: Record<string, number> = { slow_response: 30, competitor_mention: 20 };
const alertBonus: Record<string, number> = { low_health: 35, hot_deal: 25, buying_signal: 20 };

export function shownInsights(insights: readonly BriefingInsight[], showCRM: boolean): BriefingInsight[] {
  return showCRM ? [...insights] : insights.filter((insight) => insight.type !== "high_value_deals");
}

/**
 * The one further card by relevance. Each allowed candidate scores 50 plus its kind's bonus
 * (capped at 100); the highest wins and a tie goes to the earlier candidate.
 */
export function chooseSpotlight(
  briefing: DailyBriefing,
  settings: BriefingSettings,
  showCRM: boolean,
  hiddenEmailIds: ReadonlySet<string> = new Set(),
): Spotlight | undefined {
  const candidates: Spotlight[] = [];
  const insights = shownInsights(briefing.insights, showCRM);
  if (settings.showAIInsights && insights.length > 0) {
    candidates.push({ kind: "insights", score: 50 + (insightBonus[insights[0].type] ?? 0), insights });
  }
  const alert = briefing.deal_alerts[0];
  if (showCRM && settings.showDealAlerts && alert) {
    candidates.push({ kind: "dealAlert", score: 50 + (alertBonus[alert.type] ?? 0), alert, alerts: briefing.deal_alerts });
  }
  const match = briefing.watcher_matches.find((entry) => !entry.email_id || !hiddenEmailIds.has(entry.email_id));
  if (settings.showWatcherMatches && match) {
    candidates.push({ kind: "watcher", score: 50 + 20 + (match.priority_level === "high" ? 15 : 0), match });
  }
  if (showCRM && settings.showPipeline && briefing.pipeline.total_deals > 0) {
    candidates.push({ kind: "pipeline", score: 50 + (briefing.pipeline.total_value >= 50000 ? 10 : 0) });
  }
  let best: Spotlight | undefined;
  for (const candidate of candidates) {
    const score = Math.min(candidate.score, 100);
    if (!best || score > best.score) best = { ...candidate, score };
  }
  return best;
}

export type BriefingTarget = { kind: "email"; id: string } | { kind: "deal"; id: string } | { kind: "deals" };

const dealInsightTypes = new Set(["high_value_deals", "hot_deal", "buying_signal"]);

/** Where an insight row leads, or nothing when it has no target. */
export function insightTarget(insight: BriefingInsight, showCRM: boolean): BriefingTarget | undefined {
  const action = insight.action;
  if (action?.type === "view_email" && action.email_id) return { kind: "email", id: action.email_id };
  if (showCRM && action?.type === "view_deal" && action.deal_id) return { kind: "deal", id: action.deal_id };
  if (insight.email_id) return { kind: "email", id: insight.email_id };
  if (insight.email_ids.length > 0) return { kind: "email", id: insight.email_ids[0] };
  if (showCRM && insight.deal_ids.length > 0) return { kind: "deal", id: insight.deal_ids[0] };
  if (showCRM && dealInsightTypes.has(insight.type)) return { kind: "deals" };
  return undefined;
}

/** Pipeline value: millions with one decimal and "M", thousands rounded with "K", else the number. */
export function formatPipelineValue(value: number, locale: string): string {
  if (value >= 1_000_000) return `${(value / 1_000_000).toLocaleString(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 })}M`;
  if (value >= 1000) return `${Math.round(value / 1000)}K`;
  return value.toLocaleString(locale);
}

/** The waiting counter: all unanswered mail when asked for and known, else the service's usual count. */
export function waitingCount(briefing: DailyBriefing, settings: BriefingSettings): number {
  return settings.showAllEmails && briefing.stats.emails_waiting_all !== undefined
    ? briefing.stats.emails_waiting_all
    : briefing.stats.emails_waiting;
}
