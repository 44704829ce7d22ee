import { list, number, record, text, textList } from "../values";

export type ItemPriority = "high" | "medium" | "low";

export interface ItemAction {
  label: string;
  /** "reply", "view_draft", "view_deal", "view_task", "view" or one the UI does not know. */
  type: string;
  email_id?: string;
  deal_id?: string;
  draft_id?: string;
  task_id?: string;
}

export interface PriorityItem {
  id: string;
  type: string;
  emoji?: string;
  priority: ItemPriority;
  title: string;
  subtitle: string;
  waiting_hours?: number;
  email_id?: string;
  action: ItemAction;
}

export interface BriefingInsight {
  id: string;
  text: string;
  type: string;
  email?: string;
  icon?: string;
  email_id?: string;
  email_ids: string[];
  deal_ids: string[];
  action?: { label: string; type: string; email_id?: string; deal_id?: string };
}

export interface DealAlert {
  type: string;
  title: string;
  subtitle: string;
  deal_id?: string;
  action: { label: string };
}

export interface WatcherMatch {
  email_id?: string;
  subject: string;
  sender_name: string;
  watcher_names: string[];
  priority_level?: string;
}

export interface PipelineSummary {
  stages: Record<string, unknown>;
  total_deals: number;
  total_value: number;
  summary_text: string;
}

export interface BriefingStats {
  emails_waiting: number;
  emails_waiting_all?: number;
  drafts_ready: number;
  active_deals: number;
  [field: string]: unknown;
}

export interface DailyBriefing {
  generated_at: string;
  briefing_date: string;
  greeting: string;
  user_name?: string;
  priority_items: PriorityItem[];
  insights: BriefingInsight[];
  deal_alerts: DealAlert[];
  watcher_matches: WatcherMatch[];
  pipeline: PipelineSummary;
  stats: BriefingStats;
  cached: boolean;
}

function localDate(now: Date): string {
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

function priority(value: unknown): ItemPriority {
  return value === "high" || value === "low" ? value : "medium";
}

function readItemAction(rawAction: unknown, item: Record<string, unknown>): ItemAction {
  const idsFrom = (source: Record<string, unknown>) => ({
    email_id: text(source.email_id) ?? text(item.email_id),
    deal_id: text(source.deal_id) ?? text(item.deal_id),
    draft_id: text(source.draft_id) ?? text(item.draft_id),
    task_id: text(source.task_id) ?? text(item.task_id),
  });
  if (typeof rawAction === "string") return { label: rawAction, type: "view", ...idsFrom({}) };
  const action = record(rawAction);
  return { label: text(action.label) ?? "View", type: text(action.type) ?? "view", ...idsFrom(action) };
}

function readPriorityItem(value: unknown, position: number): PriorityItem {
  const raw = record(value);
  return {
    id: text(raw.id) ?? `priority-${position}`,
    type: text(raw.type) ?? "email",
    emoji: text(raw.emoji),
    priority: priority(raw.priority),
    title: text(raw.title) ?? "",
    subtitle: text(raw.subtitle) ?? "",
    waiting_hours: number(raw.waiting_hours),
    email_id: text(raw.email_id),
    action: readItemAction(raw.action, raw),
  };
}

function readInsight(value: unknown, position: number): BriefingInsight {
  const raw = record(value);
  const action = raw.action === undefined || raw.action === null ? undefined : record(raw.action);
  return {
    id: text(raw.id) ?? `insight-${position}`,
    text: text(raw.text) ?? text(raw.insight) ?? "",
    type: text(raw.type) ?? "info",
    email: text(raw.email),
    icon: text(raw.icon),
    email_id: text(raw.email_id),
    email_ids: textList(raw.email_ids),
    deal_ids: textList(raw.deal_ids),
    action: action && {
      label: text(action.label) ?? "View",
      type: text(action.type) ?? "view_inbox",
      email_id: text(action.email_id),
      deal_id: text(action.deal_id),
    },
  };
}

function readDealAlert(value: unknown): DealAlert {
  const raw = record(value);
  return {
    type: text(raw.type) ?? "",
    title: text(raw.title) ?? "",
    subtitle: text(raw.subtitle) ?? "",
    deal_id: text(raw.deal_id),
    action: { label: text(record(raw.action).label) ?? "View" },
  };
}

function readWatcherMatch(value: unknown): WatcherMatch {
  const raw = record(value);
  return {
    email_id: text(raw.email_id),
    subject: text(raw.subject) ?? "",
    sender_name: text(raw.sender_name) ?? "",
    watcher_names: textList(raw.watcher_names),
    priority_level: text(raw.priority_level),
  };
}

/**
 * Reads the service's briefing with every default filled in. `draftCount` is the count of
 * stored ready drafts when it could be made; it beats the service's own figure.
 */
export function readDailyBriefing(value: unknown, draftCount?: number, now = new Date()): DailyBriefing {
  const raw = record(value);
  const stats = record(raw.stats);
  const pipeline = record(raw.pipeline);
  const insights = Array.isArray(raw.insights) ? raw.insights : list(raw.ai_insights);
  return {
    generated_at: text(raw.generated_at) ?? now.toISOString(),
    briefing_date: text(raw.briefing_date) ?? localDate(now),
    greeting: text(raw.greeting) ?? "Good morning!",
    user_name: text(raw.user_name),
    priority_items: list(raw.priority_items).map(readPriorityItem),
    insights: insights.map(readInsight),
    deal_alerts: list(raw.deal_alerts).map(readDealAlert),
    watcher_matches: list(raw.watcher_matches).map(readWatcherMatch),
    pipeline: {
      stages: record(pipeline.stages),
      total_deals: number(pipeline.total_deals) ?? 0,
      total_value: number(pipeline.total_value) ?? 0,
      summary_text: text(pipeline.summary_text) ?? "",
    },
    stats: {
      ...stats,
      emails_waiting: number(stats.emails_waiting) ?? 0,
      emails_waiting_all: number(stats.emails_waiting_all),
      drafts_ready: draftCount ?? number(stats.drafts_ready) ?? 0,
      active_deals: number(stats.active_deals) ?? 0,
    },
    cached: raw.cached === true,
  };
}

export function isEmptyBriefing(briefing: DailyBriefing): boolean {
  return (
    briefing.priority_items.length === 0 &&
    briefing.insights.length === 0 &&
    briefing.deal_alerts.length === 0 &&
    briefing.watcher_matches.length === 0 &&
    briefing.stats.emails_waiting === 0 &&
    briefing.stats.drafts_ready === 0
  );
}

/** Stored drafts still waiting for review that answer an incoming e-mail. */
export function countReadyDrafts(drafts: readonly { status: string; incoming_email_id: string }[]): number {
  return drafts.filter((draft) => draft.status === "draft" && draft.incoming_email_id !== "").length;
}
