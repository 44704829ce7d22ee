import type { Integration, LatestSync } from "./api";

const mailboxTypes = ["gmail", "outlook"];
const runningStatuses = ["syncing", "pending", "processing"];

function isMailbox(integration: Integration): boolean {
  return mailboxTypes.includes(integration.type);
}

function isRunning(integration: Integration): boolean {
  return isMailbox(integration) && runningStatuses.includes(String(integration.metadata.sync_status ?? ""));
}

export function mailboxConnected(integrations: readonly Integration[]): boolean {
  return integrations.some((integration) => isMailbox(integration) && integration.connected);
}

export function mailboxSyncing(integrations: readonly Integration[]): boolean {
  return integrations.some(isRunning);
}

/** A count the service may send as a number or a numeric text; 0 when absent or unreadable. */
export function countOf(value: unknown): number {
  if (typeof value === "number" && Number.isFinite(value)) return Math.trunc(value);
  if (typeof value === "string") {
    const parsed = Number.parseInt(value, 10);
    return Number.isNaN(parsed) ? 0 : parsed;
  }
  return 0;
}

export interface RunningCounts {
  emails: number;
  customers: number;
  deals: number;
  styleCreated: boolean;
}

export const NO_RUNNING_COUNTS: RunningCounts = { emails: 0, customers: 0, deals: 0, styleCreated: false };

/** The counts of the first mailbox whose sync runs; all 0 when none runs. */
export function runningCounts(integrations: readonly Integration[]): RunningCounts {
  const running = integrations.find(isRunning);
  if (!running) return NO_RUNNING_COUNTS;
  const { metadata } = running;
  return {
    emails: countOf(metadata.emails_analyzed),
    customers: countOf(metadata.customers_found),
    deals: countOf(metadata.deals_found),
    styleCreated: metadata.tone_profile_id !== undefined && metadata.tone_profile_id !== null,
  };
}

export type RunningView = "creatingStyle" | "settingUp";

export function runningView(counts: RunningCounts): RunningView {
  return counts.emails > 0 && !counts.styleCreated ? "creatingStyle" : "settingUp";
}

export type SyncOutcome = "styleCreated" | "tooFewEmails" | "noStyle";

export function syncOutcome(sync: LatestSync): SyncOutcome {
  if (sync.tone_profile_created) return "styleCreated";
  if (sync.insufficient_emails_for_tone_profile) return "tooFewEmails";
  return "noStyle";
}

/** The result's numbers: what was created new when the service says so, else the totals. */
export function resultCounts(sync: LatestSync): { emails: number; customers: number; deals: number } {
  return {
    emails: sync.emails_created_new ?? sync.emails_analyzed ?? 0,
    customers: sync.customers_created_new ?? sync.customers_found ?? 0,
    deals: sync.deals_created_new ?? sync.deals_found ?? 0,
  };
}

export interface SummaryTile {
  key: "emails" | "customers" | "deals" | "tasks";
  value: number;
  /** Shown beside a new count of 0 when something was seen all the same. */
  total: number | null;
}

export function summaryTiles(sync: LatestSync): SummaryTile[] {
  const tile = (key: SummaryTile["key"], createdNew: number | undefined, total: number | undefined): SummaryTile => {
    const value = createdNew ?? total ?? 0;
    return { key, value, total: createdNew === 0 && (total ?? 0) > 0 ? (total as number) : null };
  };
  return [
    tile("emails", sync.emails_created_new, sync.emails_analyzed),
    tile("customers", sync.customers_created_new, sync.customers_found),
    tile("deals", sync.deals_created_new, sync.deals_found),
    tile("tasks", sync.tasks_created_new, sync.tasks_extracted),
  ];
}

export type IndustryLine =
  | { kind: "newIndustry"; industry: string }
  | { kind: "autoDetected"; industry: string }
  | { kind: "unknown" };

export function industryLine(sync: LatestSync): IndustryLine {
  const industry = sync.industry_category_current || sync.industry_category_detected;
  if (!industry) return { kind: "unknown" };
  const detected = sync.industry_category_detected;
  if (detected && detected !== sync.industry_category_previous) return { kind: "newIndustry", industry };
  return { kind: "autoDetected", industry };
}

export function summaryCardShown(sync: LatestSync | undefined, hidden: boolean): sync is LatestSync {
  return !hidden && sync?.sync_status === "completed";
}
