// The service's integration list comes in two shapes: an object with `connected` and
// `available` lists (read here, field by field), or a plain list that is taken as it is.

/** One mailbox or calendar connection, available or made. */
export interface Integration {
  id?: string | number;
  /** "gmail", "outlook", or another provider key. */
  type: string;
  connected: boolean;
  name?: string;
  description?: string;
  /** The connected account's address; empty when unknown or not connected. */
  email?: string;
  connected_at?: string | null;
  last_sync?: string | null;
  /** Read: sync_status, emails_analyzed, customers_found, deals_found, tone_profile_id, … */
  metadata: Record<string, unknown>;
}

type Json = Record<string, unknown>;

export function isRecord(value: unknown): value is Json {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

function firstText(...values: unknown[]): string | undefined {
  for (const value of values) if (typeof value === "string" && value !== "") return value;
  return undefined;
}

/** The first value that reads as a date, written as ISO; null when none does. */
export function firstDate(...values: unknown[]): string | null {
  for (const value of values) {
    if (typeof value !== "string" && typeof value !== "number") continue;
    if (typeof value === "string" && value.trim() === "") continue;
    const date = new Date(value);
    if (!Number.isNaN(date.getTime())) return date.toISOString();
  }
  return null;
}

function readIntegration(value: unknown, connected: boolean): Integration {
  const raw = isRecord(value) ? value : {};
  const type = String(raw.integration_type ?? raw.type ?? "");
  const metadata = isRecord(raw.metadata) ? raw.metadata : {};
  // The provider's own description is sent only with connections that exist.
  const info = connected && isRecord(raw.integration_info) ? raw.integration_info : {};
  return {
    ...raw,
    type,
    connected,
    name: firstText(raw.name, info.name) ?? type,
    description: firstText(raw.description, info.description) ?? "",
    email: connected ? (firstText(raw.email, raw.external_account_id, raw.external_account_name) ?? "") : "",
    connected_at: connected ? firstDate(raw.connected_at, raw.created_at) : null,
    last_sync: connected ? firstDate(raw.last_sync_at, metadata.sync_completed_at) : null,
    metadata,
  };
}

/** Connected entries first, then the available ones; a list answer unchanged; anything else empty. */
export function readIntegrations(answer: unknown): Integration[] {
  if (Array.isArray(answer)) return answer as Integration[];
  if (!isRecord(answer)) return [];
  const connected = Array.isArray(answer.connected) ? answer.connected : [];
  const available = Array.isArray(answer.available) ? answer.available : [];
  return [...connected.map((entry) => readIntegration(entry, true)), ...available.map((entry) => readIntegration(entry, false))];
}

export type SyncPhase =
  | "queued"
  | "connecting"
  | "syncing_emails"
  | "counting"
  | "processing"
  | "tone_profile"
  | "completed"
  | "failed";

/** A running full sync as the service reports it. */
export interface SyncProgress {
  /** Absent means "queued". */
  phase?: SyncPhase;
  progress_percent?: number;
  emails_found?: number;
  customers_found?: number;
  deals_found?: number;
  tasks_extracted?: number;
  days?: number;
  current_step?: string;
  tone_profile_created?: boolean;
  error?: string;
}

export interface AuthUrlAnswer {
  auth_url?: string;
}

export interface ConnectionStatus {
  connected: boolean;
  email?: string;
}

/** An import of an uploaded mail file, as the service follows it. */
export interface MailImport {
  id: string;
  status: "queued" | "reading" | "threading" | "completed" | "failed";
  file_name: string;
  progress_percent: number;
  messages_read: number;
  emails_created: number;
  emails_existing: number;
  emails_unreadable: number;
  error?: string;
}
