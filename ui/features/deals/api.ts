import { ApiError, fetchWithAuth, withQuery } from "@/core/api";
import {
  listAnswer,
  readActivity,
  readActivityFeed,
  readAnalysis,
  readCandidates,
  readDeal,
  readDealEmails,
  readNotificationList,
  readSignal,
  readStageSuggestion,
  readSuggestedDeal,
  type ActivityType,
  type Deal,
  type DealActivity,
  type DealActivityFeed,
  type DealAnalysis,
  type DealCandidateSearchResult,
  type DealEmailsResult,
  type DealNotificationList,
  type DealPriority,
  type DealSignal,
  type StageSuggestion,
  type SuggestedDeal,
} from "./dealRecords";
import type { DealStage } from "./dealStages";

export type * from "./dealRecords";

const json = (body: unknown) => JSON.stringify(body);
const segment = encodeURIComponent;

/** Operations marked "identifier required" refuse a blank id before any request. */
function requireDealId(id: string): string {
  if (!id || !id.trim()) throw new ApiError("Deal ID er påkrævet");
  return id;
}

export interface DealFilters {
  customerId?: string;
  stage?: DealStage;
  priority?: DealPriority;
  search?: string;
}

export interface NewDealFields {
  title: string;
  description?: string;
  value?: number;
  stage?: DealStage;
  priority?: DealPriority;
  probability?: number;
  customer_email?: string;
  /** Names a customer made from `customer_email`. */
  customer_name?: string;
  customer_id?: string;
}

export interface DealChanges {
  title?: string;
  description?: string;
  value?: number | null;
  stage?: DealStage;
  probability?: number;
  priority?: DealPriority;
  organization_id?: string | null;
}

export interface NewDealActivity {
  activityType: ActivityType;
  title: string;
  description?: string;
  dueDate: string;
  dueTime?: string;
  reminderEmail: boolean;
}

export async function getDeals(filters: DealFilters = {}, signal?: AbortSignal): Promise<Deal[]> {
  const path = withQuery("/deals", {
    customer_id: filters.customerId,
    stage: filters.stage,
    priority: filters.priority,
    search: filters.search,
  });
  return listAnswer(await fetchWithAuth(path, { signal })).map(readDeal);
}

export async function createDeal(fields: NewDealFields): Promise<void> {
  await fetchWithAuth("/deals", { method: "POST", body: json(fields) });
}

export async function updateDeal(id: string, changes: DealChanges): Promise<void> {
  await fetchWithAuth(`/deals/${segment(id)}`, { method: "PATCH", body: json(changes) });
}

export async function updateDealStage(id: string, stage: DealStage): Promise<void> {
  await fetchWithAuth(`/deals/${segment(id)}/stage`, { method: "PATCH", body: json({ stage }) });
}

export async function searchDealsCandidates(q: string): Promise<DealCandidateSearchResult> {
  return readCandidates(await fetchWithAuth(`/deals/search?q=${encodeURIComponent(q)}`));
}

export async function createDealFromContact(customerId: string, fields: Partial<NewDealFields> = {}): Promise<void> {
  await fetchWithAuth("/deals/from-contact", { method: "POST", body: json({ ...fields, customer_id: customerId }) });
}

export async function getDealEmails(id: string): Promise<DealEmailsResult> {
  return readDealEmails(await fetchWithAuth(`/deals/${segment(requireDealId(id))}/emails`));
}

export async function deleteDeal(id: string): Promise<void> {
  await fetchWithAuth(`/deals/${segment(id)}`, { method: "DELETE" });
}

export async function archiveDeal(id: string): Promise<void> {
  await fetchWithAuth(`/deals/${segment(id)}/archive`, { method: "POST" });
}

export async function getDealByCustomerEmail(email: string, signal?: AbortSignal): Promise<Deal | undefined> {
  if (!email.trim()) return undefined;
  const answer = await fetchWithAuth(`/deals/by-email/${encodeURIComponent(email)}`, { notFoundAsEmpty: true, signal });
  return answer === undefined || answer === null ? undefined : readDeal(answer);
}

export async function getDealAnalysis(id: string): Promise<DealAnalysis | undefined> {
  const answer = await fetchWithAuth(`/deals/${segment(requireDealId(id))}/analysis`, { notFoundAsEmpty: true });
  return answer === undefined || answer === null ? undefined : readAnalysis(answer);
}

export async function getDealSignals(id: string, limit = 20): Promise<DealSignal[]> {
  return listAnswer(await fetchWithAuth(`/deals/${segment(requireDealId(id))}/signals?limit=${limit}`)).map(readSignal);
}

export async function triggerDealAnalysis(id: string): Promise<void> {
  await fetchWithAuth(`/deals/${segment(requireDealId(id))}/analyze`, { method: "POST" });
}

export async function getDealActivityFeed(since?: string, limit = 20): Promise<DealActivityFeed> {
  return readActivityFeed(await fetchWithAuth(withQuery("/deals/activity-feed", { since, limit })));
}

export async function getPendingSuggestions(limit = 50): Promise<StageSuggestion[]> {
  return listAnswer(await fetchWithAuth(`/deals/suggestions/pending?limit=${limit}`))
    .map(readStageSuggestion)
    .filter((entry): entry is StageSuggestion => entry !== undefined);
}

export async function acceptStageSuggestion(suggestionId: string): Promise<void> {
  await fetchWithAuth(`/deals/suggestions/${segment(suggestionId)}/accept`, { method: "POST" });
}

export async function rejectStageSuggestion(suggestionId: string): Promise<void> {
  await fetchWithAuth(`/deals/suggestions/${segment(suggestionId)}/reject`, { method: "POST" });
}

export async function getSuggestedDeals(emailId: string): Promise<{ suggestedDeals: SuggestedDeal[] }> {
  const answer = (await fetchWithAuth<{ suggested_deals?: unknown }>(`/emails/${segment(emailId)}/suggested-deals`)) ?? {};
  return { suggestedDeals: listAnswer(answer.suggested_deals).map(readSuggestedDeal) };
}

/** Resolves with the new deal's id when the service names it. */
export async function acceptSuggestedDeal(id: string): Promise<string | undefined> {
  const answer = await fetchWithAuth<{ deal_id?: unknown }>(`/deals/suggested/${segment(id)}/accept`, { method: "POST" });
  return typeof answer?.deal_id === "string" ? answer.deal_id : undefined;
}

export async function rejectSuggestedDeal(id: string): Promise<void> {
  await fetchWithAuth(`/deals/suggested/${segment(id)}/reject`, { method: "POST" });
}

export interface NotificationOptions {
  limit?: number;
  types?: readonly string[];
}

export async function getDealNotifications(options: NotificationOptions = {}): Promise<DealNotificationList> {
  const path = withQuery("/deals/notifications", {
    limit: options.limit,
    types: options.types?.length ? options.types.join(",") : undefined,
  });
  return readNotificationList(await fetchWithAuth(path));
}

export interface BatchOptions {
  notificationIds?: readonly string[];
  notificationType?: string;
}

export async function batchNotificationAction(action: "accept_all" | "dismiss_all", options: BatchOptions = {}): Promise<void> {
  await fetchWithAuth("/deals/notifications/batch-action", {
    method: "POST",
    body: json({ action, notification_ids: options.notificationIds, notification_type: options.notificationType }),
  });
}

export async function dismissNotification(id: string): Promise<void> {
  await fetchWithAuth(`/deals/notifications/${segment(id)}/dismiss`, { method: "POST" });
}

export async function getDealActivities(id: string, status?: "pending" | "completed"): Promise<DealActivity[]> {
  return listAnswer(await fetchWithAuth(withQuery(`/deals/${segment(id)}/activities`, { status }))).map(readActivity);
}

export async function createDealActivity(id: string, activity: NewDealActivity): Promise<void> {
  await fetchWithAuth(`/deals/${segment(id)}/activities`, {
    method: "POST",
    body: json({
      activity_type: activity.activityType,
      title: activity.title,
      description: activity.description || undefined,
      due_date: activity.dueDate,
      due_time: activity.dueTime || undefined,
      reminder_email: activity.reminderEmail,
    }),
  });
}

/** Completes (or reopens) a scheduled activity of any deal. */
export async function updateActivityStatus(id: string, status: "pending" | "completed"): Promise<void> {
  await fetchWithAuth(`/activities/${segment(id)}`, { method: "PUT", body: json({ status }) });
}

/** The user's organisation, for sharing a deal; none when they belong to none. */
export async function getMyOrganization(signal?: AbortSignal): Promise<{ id: string; name: string } | null> {
  const answer = await fetchWithAuth<{ id?: unknown; name?: unknown }>("/organizations/me", { notFoundAsEmpty: true, signal });
  return answer && typeof answer.id === "string" ? { id: answer.id, name: typeof answer.name === "string" ? answer.name : "" } : null;
}
