import { fetchWithAuth, withQuery } from "@/core/api";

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

/** The fields of an integration the sync status reads. */
export interface Integration {
  type: string;
  connected: boolean;
  metadata: Record<string, unknown>;
}

type Json = Record<string, unknown>;

function isRecord(value: unknown): value is Json {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

function readIntegration(value: unknown, connected: boolean): Integration {
  const raw = isRecord(value) ? value : {};
  return {
    ...raw,
    type: String(raw.integration_type ?? raw.type ?? ""),
    connected,
    metadata: isRecord(raw.metadata) ? raw.metadata : {},
  };
}

/** An object answer lists `connected` then `available`; a list answer is used as it is. */
export function readIntegrations(answer: unknown): Integration[] {
  if (Array.isArray(answer)) return answer as Integration[];
  if (!isRecord(answer)) return [];
  const connected = Array.isArray(answer.connected) ? answer.connected : [];
  const available = Array.isArray(answer.available) ? answer.available : [];
  return [
    ...connected.map((entry) => readIntegration(entry, true)),
    ...available.map((entry) => readIntegration(entry, false)),
  ];
}

export async function getIntegrations(signal?: AbortSignal): Promise<Integration[]> {
  return readIntegrations(await fetchWithAuth("/integrations", { signal }));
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
