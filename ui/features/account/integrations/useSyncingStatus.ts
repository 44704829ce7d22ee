import { useApiQuery } from "@/core/data";
import { getIntegrations } from "../api";
import { accountKeys } from "../queryKeys";
import { mailboxSyncing } from "../sync-status/syncStatusModel";

export const SYNCING_STATUS_POLL_MS = 5000;

/** Whether a mailbox sync is running; asked at once and every 5 s, a failed ask keeps the last answer. */
export function useSyncingStatus(): boolean {
  const query = useApiQuery({
    queryKey: accountKeys.integrations,
    queryFn: getIntegrations,
    pollInterval: SYNCING_STATUS_POLL_MS,
  });
  return query.data ? mailboxSyncing(query.data) : false;
}
