import type { DealNotification, NotificationCounts } from "../dealRecords";
import { danishStageName } from "../dealStages";

export type UpdatesTab = "all" | "suggestions" | "new" | "changes" | "alerts";

export interface DescriptionTexts {
  newDealAdded: string;
  stageChanged: string;
  health: string;
}

export function inTab(notification: DealNotification, tab: UpdatesTab): boolean {
  const type = notification.notificationType;
  switch (tab) {
    case "suggestions": return type === "stage_suggestion";
    case "new": return type === "deal_created";
    case "changes": return type === "stage_changed" || type === "stage_auto_changed";
    case "alerts": return type === "health_alert";
    case "all": return true;
  }
}

export function describeNotification(notification: DealNotification, texts: DescriptionTexts): string {
  const { details } = notification;
  switch (notification.notificationType) {
    case "stage_suggestion": {
      const confidence = Math.round((details.confidence ?? 0) * 100);
      return `${danishStageName(details.currentStage ?? "")} → ${danishStageName(details.suggestedStage ?? "")} (${confidence}%)`;
    }
    case "deal_created":
      return notification.customerName || texts.newDealAdded;
    case "stage_changed":
    case "stage_auto_changed": {
      const from = details.fromStage ? danishStageName(details.fromStage) : undefined;
      const to = details.toStage ? danishStageName(details.toStage) : undefined;
      if (from && to) return `${from} → ${to}`;
      if (from) return `${from} →`;
      if (to) return `→ ${to}`;
      return texts.stageChanged;
    }
    case "health_alert":
      return `${texts.health}${Math.round(details.healthScore ?? 0)}%`;
    default:
      return "";
  }
}

export function ageLabel(createdAt: string, now: number, locale: string, texts: { justNow: string; minutes: string; hours: string }): string {
  const at = Date.parse(createdAt);
  if (Number.isNaN(at)) return "";
  const minutes = Math.floor((now - at) / 60000);
  if (minutes < 1) return texts.justNow;
  if (minutes < 60) return `${minutes}${texts.minutes}`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}${texts.hours}`;
  return new Date(at).toLocaleDateString(locale, { day: "numeric", month: "short" });
}

export function valueBadge(value: number | undefined, locale: string): string | undefined {
  if (!value) return undefined;
  if (value >= 1_000_000) return `${(value / 1_000_000).toFixed(1)}M kr`;
  if (value >= 1_000) return `${Math.round(value / 1_000)}K kr`;
  return `${value.toLocaleString(locale)} kr`;
}

const lower = (value: number) => Math.max(0, value - 1);

function counterOf(type: string): keyof NotificationCounts | undefined {
  if (type === "stage_suggestion") return "stageSuggestions";
  if (type === "deal_created") return "newDeals";
  if (type === "stage_changed" || type === "stage_auto_changed") return "stageChanges";
  if (type === "health_alert") return "healthAlerts";
  return undefined;
}

/** Counts after dismissing one entry: the total and the entry's own kind go down by one. */
export function countsAfterDismiss(counts: NotificationCounts, type: string): NotificationCounts {
  const next = { ...counts, total: lower(counts.total) };
  const counter = counterOf(type);
  if (counter) next[counter] = lower(counts[counter]);
  return next;
}

/** Counts after accepting a stage suggestion. */
export function countsAfterAccept(counts: NotificationCounts): NotificationCounts {
  return { ...counts, total: lower(counts.total), stageSuggestions: lower(counts.stageSuggestions) };
}
