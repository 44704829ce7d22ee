import { fetchWithAuth, withQuery } from "@/core/api";

// The integration list is the account's own read; the sync status only interprets it.
export { getIntegrations, type Integration } from "../api";

/** One entry of the sync history: what a finished mailbox sync found and created. */
export interface LatestSync {
  id: string;
  sync_status: string;
  sync_completed_at?: string;
  integration_email?: string;
  emails_analyzed?: number;
  customers_found?: number;
  deals_found?: number;
  tasks_extracted?: number;
  emails_created_new?: number;
  customers_created_new?: number;
  deals_created_new?: number;
  tasks_created_new?: number;
  tone_profile_created?: boolean;
  tone_profile_id?: string;
  insufficient_emails_for_tone_profile?: boolean;
  industry_category_detected?: string;
  industry_category_current?: string;
  industry_category_previous?: string;
}

export interface SyncWidgetState {
  /** The user closed the banner or dismissed the card. */
  is_hidden: boolean;
}

type Json = Record<string, unknown>;

function isRecord(value: unknown): value is Json {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

export async function getLatestSync(signal?: AbortSignal): Promise<LatestSync | undefined> {
  const answer = await fetchWithAuth<LatestSync>("/integrations/sync-history/latest", { signal });
  return isRecord(answer) && answer.id !== undefined ? answer : undefined;
}

export async function getSyncWidgetState(signal?: AbortSignal): Promise<SyncWidgetState> {
  const answer = await fetchWithAuth<Partial<SyncWidgetState>>("/integrations/sync-widget-state", { signal });
  return { is_hidden: answer?.is_hidden === true };
}

export async function updateSyncWidgetState(hidden: boolean): Promise<void> {
  await fetchWithAuth(withQuery("/integrations/sync-widget-state", { is_hidden: hidden }), { method: "PUT" });
}
