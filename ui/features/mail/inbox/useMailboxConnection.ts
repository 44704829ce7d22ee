import { useEffect, useRef, useState } from "react";
import { useApiQuery } from "@/core/data";
import { accountKeys, getIntegrations, mailboxConnected, mailboxSyncing } from "@/features/account";
import { INTEGRATION_CHECK_INTERVAL_MS, SYNCING_CHECK_INTERVAL_MS } from "./paging";

export interface MailboxConnection {
  /** Undefined until the first check has answered; a failed check counts as not connected. */
  connected: boolean | undefined;
  syncing: boolean;
}

/**
 * Whether a mailbox is connected and syncing: checked at once and every minute, and every few
 * seconds while a sync runs so that its end (and the mail it brought) shows without delay.
 */
export function useMailboxConnection(onSyncEnded: () => void): MailboxConnection {
  const [checkFast, setCheckFast] = useState(false);
  const query = useApiQuery({
    queryKey: accountKeys.integrations,
    queryFn: getIntegrations,
    pollInterval: checkFast ? SYNCING_CHECK_INTERVAL_MS : INTEGRATION_CHECK_INTERVAL_MS,
  });
  const failed = query.error !== undefined;
  const connection: MailboxConnection = failed
    ? { connected: false, syncing: false }
    : query.data
      ? { connected: mailboxConnected(query.data), syncing: mailboxSyncing(query.data) }
      : { connected: undefined, syncing: false };

  const onSyncEndedRef = useRef(onSyncEnded);
  onSyncEndedRef.current = onSyncEnded;
  const syncingRef = useRef(false);
  useEffect(() => {
    const wasSyncing = syncingRef.current;
    syncingRef.current = connection.syncing;
    setCheckFast(connection.syncing);
    if (wasSyncing && !connection.syncing && !failed) onSyncEndedRef.current();
  }, [connection.syncing, failed]);

  return connection;
}
