import { fetchSingleSignOn, fetchWithAuth, uploadFile, withQuery } from "@/core/api";
import { readIntegrations, type AuthUrlAnswer, type ConnectionStatus, type Integration, type MailImport, type SyncProgress } from "./integrationRecords";

export type * from "./integrationRecords";

const integrationPath = (type: string) => `/integrations/${encodeURIComponent(type)}`;

export async function getIntegrations(signal?: AbortSignal): Promise<Integration[]> {
  return readIntegrations(await fetchWithAuth("/integrations", { signal }));
}

export async function triggerFullSync(type: string): Promise<void> {
  await fetchWithAuth(`${integrationPath(type)}/full-sync`, { method: "POST" });
}

export async function getSyncProgress(type: string, signal?: AbortSignal): Promise<SyncProgress> {
  return (await fetchWithAuth<SyncProgress>(`${integrationPath(type)}/sync-progress`, { signal })) ?? {};
}

export async function disconnectIntegration(tenantId: string, type: string, userId?: string, deleteData?: boolean): Promise<void> {
  const query = {
    tenant_id: tenantId,
    integration_type: type,
    user_id: userId,
    delete_emails_and_tasks: deleteData ? "true" : undefined,
  };
  await fetchWithAuth(withQuery("/oauth/disconnect", query), { method: "DELETE" });
}

// The connection addresses and the status carry the session but are read directly as JSON.

export function getGmailAuthUrl(tenantId: string, userId?: string, platform?: string): Promise<AuthUrlAnswer> {
  const query = { tenant_id: tenantId, user_id: userId, platform };
  return fetchSingleSignOn<AuthUrlAnswer>(withQuery("/oauth/gmail/authorize", query), { withSession: true });
}

export function getOutlookAuthUrl(tenantId: string, userId?: string, platform?: string): Promise<AuthUrlAnswer> {
  const query = { tenant_id: tenantId, user_id: userId, platform };
  return fetchSingleSignOn<AuthUrlAnswer>(withQuery("/oauth/outlook/authorize", query), { withSession: true });
}

export function getOutlookStatus(tenantId: string, userId?: string): Promise<ConnectionStatus> {
  return fetchSingleSignOn<ConnectionStatus>(withQuery("/oauth/outlook/status", { tenant_id: tenantId, user_id: userId ?? "" }), {
    withSession: true,
  });
}

/** Uploads an mbox or .eml file; the service imports it in the background. */
export async function uploadMailFile(file: File, signal?: AbortSignal): Promise<MailImport> {
  const started = await uploadFile<MailImport>("/emails/import", file, file.name, signal);
  if (!started) throw new Error("The service did not start the import");
  return started;
}

export async function getMailImport(id: string, signal?: AbortSignal): Promise<MailImport | undefined> {
  return fetchWithAuth<MailImport>(`/emails/import/${encodeURIComponent(id)}`, { signal });
}
