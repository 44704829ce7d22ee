import { useQuery } from "@/core/data/useQuery";
import { getIntegrations, mailboxConnected, mailboxSyncing } from "@/features/account";
import { INTEGRATION_CHECK_INTERVAL_MS } from "./paging";

export interface MailboxConnection {
  /** Undefined until the first check has answered; a failed check counts as not connected. */
  connected: boolean | undefined;
  syncing: boolean;
}

/** Whether a mailbox is connected and syncing, checked at once and every minute. */
export function useMailboxConnection(): MailboxConnection {
  const query = useQuery(getIntegrations, [], { pollInterval: INTEGRATION_CHECK_INTERVAL_MS });
  if (query.error !== undefined) return { connected: false, syncing: false };
  if (!query.data) return { connected: undefined, syncing: false };
  return { connected: mailboxConnected(query.data), syncing: mailboxSyncing(query.data) };
}
