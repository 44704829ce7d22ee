import { fetchWithAuth, withQuery } from "@/core/api";
import { readDailyOverview, type DailyOverview } from "./overview/overviewRecords";
import { readMorningReady, type MorningReady } from "./replyAssistant/waitingModel";
import { number, record, textList } from "./values";

const json = (body: unknown) => JSON.stringify(body);
const segment = (id: string) => encodeURIComponent(id);

/** The raw briefing; `readDailyBriefing` fills in the defaults together with the draft count. */
export function getDailyBriefing(signal?: AbortSignal): Promise<unknown> {
  return fetchWithAuth("/daily-briefing", { signal });
}

export function refreshDailyBriefing(signal?: AbortSignal): Promise<unknown> {
  return fetchWithAuth("/daily-briefing/refresh", { method: "POST", signal });
}

export async function dismissBriefingItem(emailId: string): Promise<void> {
  await fetchWithAuth("/morning-ready/handled", {
    method: "POST",
    body: json({ email_ids: [emailId], action_type: "dismissed", action_data: { source: "briefing" } }),
  });
}

export async function undoDismissBriefingItem(emailId: string): Promise<void> {
  await fetchWithAuth(withQuery(`/morning-ready/handled/${segment(emailId)}`, { action_type: "dismissed" }), { method: "DELETE" });
}

export async function getMorningReady(signal?: AbortSignal): Promise<MorningReady> {
  return readMorningReady(await fetchWithAuth("/morning-ready", { signal }));
}

export async function getHandledEmails(actionType?: string, sinceHours = 168, signal?: AbortSignal): Promise<string[]> {
  const answer = await fetchWithAuth(withQuery("/morning-ready/handled", { action_type: actionType, since_hours: sinceHours }), { signal });
  return textList(record(answer).email_ids);
}

export async function markEmailsHandled(ids: readonly string[], actionType = "handled", actionData?: object): Promise<void> {
  const body: Record<string, unknown> = { email_ids: ids, action_type: actionType };
  if (actionData) body.action_data = actionData;
  await fetchWithAuth("/morning-ready/handled", { method: "POST", body: json(body) });
}

export type DraftPriorityChoice = "all" | "high_medium" | "high_only" | "none";

export interface ReplyAssistantSettings {
  enabled: boolean;
  hours_threshold: number;
  auto_generate_priority: DraftPriorityChoice;
  pipeline_auto_draft: DraftPriorityChoice;
}

const priorityChoices: readonly DraftPriorityChoice[] = ["all", "high_medium", "high_only", "none"];
const priorityChoice = (value: unknown, fallback: DraftPriorityChoice) =>
  priorityChoices.includes(value as DraftPriorityChoice) ? (value as DraftPriorityChoice) : fallback;

export async function getMorningReadySettings(signal?: AbortSignal): Promise<ReplyAssistantSettings> {
  const raw = record(await fetchWithAuth("/morning-ready/settings", { signal }));
  return {
    enabled: raw.enabled === true,
    hours_threshold: number(raw.hours_threshold) ?? 48,
    auto_generate_priority: priorityChoice(raw.auto_generate_priority, "high_medium"),
    pipeline_auto_draft: priorityChoice(raw.pipeline_auto_draft, "none"),
  };
}

export async function updateMorningReadySettings(settings: ReplyAssistantSettings): Promise<void> {
  await fetchWithAuth("/morning-ready/settings", { method: "PUT", body: json(settings) });
}

/** Whether drafts are also written into the mailbox's own drafts folder. */
export async function getDraftSyncPreference(signal?: AbortSignal): Promise<boolean> {
  return record(await fetchWithAuth("/user/tool-preferences", { signal })).draft_sync_to_provider_enabled === true;
}

export async function updateToolPreference(tool: string, enabled: boolean): Promise<void> {
  await fetchWithAuth("/user/tool-preferences", { method: "PATCH", body: json({ tool, enabled }) });
}

export async function getDailyOverview(date?: string, force = false, signal?: AbortSignal): Promise<DailyOverview> {
  const path = withQuery("/daily-overview", { date, force_regenerate: force ? "true" : undefined });
  return readDailyOverview(await fetchWithAuth(path, { signal }));
}

export async function getDailyOverviewRange(start: string, end: string, force = false, signal?: AbortSignal): Promise<DailyOverview> {
  const path = withQuery("/daily-overview", { start_date: start, end_date: end, force_regenerate: force ? "true" : undefined });
  return readDailyOverview(await fetchWithAuth(path, { signal }));
}

export interface CalendarStats {
  booking_links_count: number;
  total_bookings: number;
  bookings_this_week: number;
}

export async function getCalendarStats(signal?: AbortSignal): Promise<CalendarStats> {
  const raw = record(await fetchWithAuth("/calendar/stats", { signal }));
  return {
    booking_links_count: number(raw.booking_links_count) ?? 0,
    total_bookings: number(raw.total_bookings) ?? 0,
    bookings_this_week: number(raw.bookings_this_week) ?? 0,
  };
}

export interface FeedbackMessage {
  message: string;
  contact: string | null;
}

/** The product team's inbox for ideas and feedback. */
export async function sendFeedback(feedback: FeedbackMessage): Promise<void> {
  await fetchWithAuth("/feedback", { method: "POST", body: json({ ...feedback, contextPath: "desktop-app" }) });
}

