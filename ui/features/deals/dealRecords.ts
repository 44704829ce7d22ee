import { isDealStage, type DealStage } from "./dealStages";

export type DealPriority = "high" | "medium" | "low";
export type ActivityType = "call" | "meeting" | "task" | "deadline" | "followup";

export interface DealCustomer {
  name: string;
  email: string;
}

export interface Deal {
  id: string;
  title: string;
  description: string | null;
  value: number | null;
  stage: DealStage;
  priority: DealPriority;
  probability: number | null;
  probabilityManuallySet: boolean;
  winScore: number | null;
  lastAnalyzedAt: string | null;
  healthScore?: number;
  customerId?: string;
  customer: DealCustomer | null;
  organizationId: string | null;
  archivedAt: string | null;
  createdAt: string;
  expectedCloseDate: string | null;
}

export interface DealActivity {
  id: string;
  activityType: ActivityType;
  title: string;
  description?: string;
  dueDate: string;
  dueTime?: string;
  reminderEmail: boolean;
  status: "pending" | "completed";
  dealId?: string;
  dealTitle?: string;
}

export type RiskFactor = string | { factor: string; severity: string; mitigation?: string };
export type Recommendation = string | { action: string; reason?: string };

export interface DealAnalysis {
  winScore: number;
  healthScore: number;
  riskFactors: RiskFactor[];
  recommendations: Recommendation[];
  lastAnalysisAt: string | null;
  /** What moved the score, each with its points. */
  factors: { factor: string; impact: number }[];
}

export interface DealSignal {
  id: string;
  signalType: string;
  signalStrength: number;
  description?: string;
  signalAt?: string;
  createdAt: string;
  emailId?: string;
}

export interface StageSuggestion {
  id: string;
  dealId: string;
  suggestedStage: DealStage;
  reason?: string;
}

export interface SuggestedDeal {
  id: string;
  title: string;
  value?: number;
  currency: string;
  customerName?: string;
  stage?: DealStage;
  reason?: string;
}

export type NotificationType = "stage_suggestion" | "deal_created" | "stage_changed" | "stage_auto_changed" | "health_alert";

export interface DealNotification {
  id: string;
  notificationType: NotificationType | string;
  dealId: string;
  dealTitle: string;
  dealValue?: number;
  customerName?: string;
  createdAt: string;
  actionRequired: boolean;
  details: {
    suggestionId?: string;
    currentStage?: string;
    suggestedStage?: string;
    confidence?: number;
    fromStage?: string;
    toStage?: string;
    healthScore?: number;
  };
}

export interface NotificationCounts {
  stageSuggestions: number;
  newDeals: number;
  stageChanges: number;
  healthAlerts: number;
  total: number;
}

export interface DealNotificationList {
  notifications: DealNotification[];
  counts: NotificationCounts;
}

export interface DealActivityEvent {
  id: string;
  type: string;
  dealId: string;
  dealTitle: string;
  dealValue?: number;
  createdAt: string;
}

export interface DealActivityFeed {
  newDeals: number;
  stageChanges: number;
  pendingSuggestions: number;
  activities: DealActivityEvent[];
}

export interface DealCandidateCustomer {
  id: string;
  name: string;
  email: string;
  company?: string;
}

export interface DealCandidateSearchResult {
  customers: DealCandidateCustomer[];
  emails: unknown[];
}

export type DealEmailsResult = { notShared: true } | { notShared: false; emails: unknown[] };

export const emptyCounts: NotificationCounts = { stageSuggestions: 0, newDeals: 0, stageChanges: 0, healthAlerts: 0, total: 0 };

type Fields = Record<string, unknown>;

function fields(value: unknown): Fields {
  return value && typeof value === "object" && !Array.isArray(value) ? (value as Fields) : {};
}
function text(value: unknown): string | undefined {
  return typeof value === "string" ? value : undefined;
}
function num(value: unknown): number | undefined {
  return typeof value === "number" && Number.isFinite(value) ? value : undefined;
}
function count(value: unknown): number {
  return Math.max(0, Math.trunc(num(value) ?? 0));
}

/** A list answer that is not a list counts as empty. */
export function listAnswer(answer: unknown): unknown[] {
  return Array.isArray(answer) ? answer : [];
}

export function readDeal(answer: unknown): Deal {
  const raw = fields(answer);
  const customer = raw.customer ? fields(raw.customer) : undefined;
  const priority = raw.priority === "high" || raw.priority === "low" ? raw.priority : "medium";
  return {
    id: String(raw.id ?? ""),
    title: text(raw.title) ?? "",
    description: text(raw.description) ?? null,
    value: num(raw.value) ?? null,
    stage: isDealStage(raw.stage) ? raw.stage : "kontakt",
    priority,
    probability: num(raw.probability) ?? null,
    probabilityManuallySet: raw.probability_manually_set === true,
    winScore: num(raw.win_score) ?? null,
    lastAnalyzedAt: text(raw.last_analyzed_at) ?? null,
    healthScore: num(raw.health_score),
    customerId: text(raw.customer_id),
    customer: customer ? { name: text(customer.name) ?? "", email: text(customer.email) ?? "" } : null,
    organizationId: text(raw.organization_id) ?? null,
    archivedAt: text(raw.archived_at) ?? null,
    createdAt: text(raw.created_at) ?? "",
    expectedCloseDate: text(raw.expected_close_date) ?? null,
  };
}

export function readActivity(answer: unknown): DealActivity {
  const raw = fields(answer);
  return {
    id: String(raw.id ?? ""),
    activityType: (text(raw.activity_type) ?? "call") as ActivityType,
    title: text(raw.title) ?? "",
    description: text(raw.description),
    dueDate: text(raw.due_date) ?? "",
    dueTime: text(raw.due_time),
    reminderEmail: raw.reminder_email === true,
    status: raw.status === "completed" ? "completed" : "pending",
    dealId: text(raw.deal_id),
    dealTitle: text(raw.deal_title),
  };
}

export function readAnalysis(answer: unknown): DealAnalysis {
  const raw = fields(answer);
  return {
    winScore: num(raw.win_score) ?? 0,
    healthScore: num(raw.health_score) ?? 0,
    riskFactors: listAnswer(raw.risk_factors) as RiskFactor[],
    recommendations: listAnswer(raw.recommendations) as Recommendation[],
    lastAnalysisAt: text(raw.last_analysis_at) ?? null,
    factors: listAnswer(raw.factors).map((entry) => ({ factor: text(fields(entry).factor) ?? "", impact: num(fields(entry).impact) ?? 0 })),
  };
}

export function readSignal(answer: unknown): DealSignal {
  const raw = fields(answer);
  return {
    id: String(raw.id ?? ""),
    signalType: text(raw.signal_type) ?? "",
    signalStrength: num(raw.signal_strength) ?? 0,
    description: text(raw.description),
    signalAt: text(raw.signal_at),
    createdAt: text(raw.created_at) ?? "",
    emailId: text(raw.email_id),
  };
}

export function readStageSuggestion(answer: unknown): StageSuggestion | undefined {
  const raw = fields(answer);
  if (!isDealStage(raw.suggested_stage) && typeof raw.suggested_stage !== "string") return undefined;
  return { id: String(raw.id ?? ""), dealId: String(raw.deal_id ?? ""), suggestedStage: raw.suggested_stage as DealStage, reason: text(raw.reason) };
}

export function readSuggestedDeal(answer: unknown): SuggestedDeal {
  const raw = fields(answer);
  return {
    id: String(raw.id ?? ""),
    title: text(raw.title) ?? "",
    value: num(raw.value),
    currency: text(raw.currency) ?? "DKK",
    customerName: text(raw.customer_name),
    stage: isDealStage(raw.stage) ? raw.stage : undefined,
    reason: text(raw.reason),
  };
}

export function readNotificationList(answer: unknown): DealNotificationList {
  const raw = fields(answer);
  const counts = fields(raw.counts);
  return {
    notifications: listAnswer(raw.notifications).map((entry) => {
      const item = fields(entry);
      const details = fields(item.details);
      return {
        id: String(item.id ?? ""),
        notificationType: text(item.notification_type) ?? "",
        dealId: String(item.deal_id ?? ""),
        dealTitle: text(item.deal_title) ?? "",
        dealValue: num(item.deal_value),
        customerName: text(item.customer_name),
        createdAt: text(item.created_at) ?? "",
        actionRequired: item.action_required === true,
        details: {
          suggestionId: text(details.suggestion_id),
          currentStage: text(details.current_stage),
          suggestedStage: text(details.suggested_stage),
          confidence: num(details.confidence),
          fromStage: text(details.from_stage),
          toStage: text(details.to_stage),
          healthScore: num(details.health_score),
        },
      };
    }),
    counts: {
      stageSuggestions: count(counts.stage_suggestions),
      newDeals: count(counts.new_deals),
      stageChanges: count(counts.stage_changes),
      healthAlerts: count(counts.health_alerts),
      total: count(counts.total),
    },
  };
}

export function readActivityFeed(answer: unknown): DealActivityFeed {
  const raw = fields(answer);
  return {
    newDeals: count(raw.new_deals),
    stageChanges: count(raw.stage_changes),
    pendingSuggestions: count(raw.pending_suggestions),
    activities: listAnswer(raw.activities).map((entry) => {
      const item = fields(entry);
      return {
        id: String(item.id ?? ""),
        type: text(item.type) ?? "",
        dealId: String(item.deal_id ?? ""),
        dealTitle: text(item.deal_title) ?? "",
        dealValue: num(item.deal_value),
        createdAt: text(item.created_at) ?? "",
      };
    }),
  };
}

export function readCandidates(answer: unknown): DealCandidateSearchResult {
  const raw = fields(answer);
  return {
    customers: listAnswer(raw.customers).map((entry) => {
      const item = fields(entry);
      return { id: String(item.id ?? ""), name: text(item.name) ?? "", email: text(item.email) ?? "", company: text(item.company) || undefined };
    }),
    emails: listAnswer(raw.emails),
  };
}

export function readDealEmails(answer: unknown): DealEmailsResult {
  if (Array.isArray(answer)) return { notShared: false, emails: answer };
  const raw = fields(answer);
  if (raw.emails_not_shared === true) return { notShared: true };
  return { notShared: false, emails: listAnswer(raw.emails) };
}

const WEEK_MS = 7 * 24 * 60 * 60 * 1000;

/** The probability a card shows: the user's own, else a fresh AI score, else the stored one (50 when none). */
export function displayedProbability(deal: Deal, now: number = Date.now()): number {
  if (deal.probabilityManuallySet) return deal.probability ?? 50;
  if (deal.winScore !== null && deal.lastAnalyzedAt) {
    const analyzed = Date.parse(deal.lastAnalyzedAt);
    if (!Number.isNaN(analyzed) && now - analyzed < WEEK_MS) return Math.round(deal.winScore);
  }
  return deal.probability ?? 50;
}

export type ScoreTone = "success" | "warning" | "error";

export function scoreTone(score: number): ScoreTone {
  if (score >= 70) return "success";
  if (score >= 40) return "warning";
  return "error";
}
