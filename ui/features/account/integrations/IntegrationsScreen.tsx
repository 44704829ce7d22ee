import * as Tooltip from "@radix-ui/react-tooltip";
import { FileUp, LoaderCircle, ShieldCheck } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { useApiQuery } from "@/core/data";
import { getTenantId, getUserId } from "@/core/session";
import { useTexts } from "@/core/i18n";
import { useToast } from "@/frame/toast";
import { disconnectIntegration, getIntegrations, triggerFullSync } from "../api";
import { accountKeys } from "../queryKeys";
import { ProviderCard } from "./ProviderCard";
import { providerCards } from "./providerCards";
import { SyncConfirmDialog } from "./SyncConfirmDialog";
import { SyncProgressDialog } from "./SyncProgressDialog";
import { MailImportDialog } from "./MailImportDialog";
import { integrationMessages, mailImportTexts, screenTexts } from "./texts";
import { useMailImport } from "./useMailImport";
import { useIntegrationConnection } from "./useIntegrationConnection";
import { useSyncProgress } from "./useSyncProgress";

/** After a sync starts the list is read again this much later, and the card's mark clears. */
export const AFTER_SYNC_START_MS = 2000;

/** Mailbox and calendar connections: connect, sync, follow the sync, disconnect. */
export function IntegrationsScreen() {
  const toast = useToast();
  const messages = useTexts(integrationMessages);
  const list = useApiQuery({
    queryKey: accountKeys.integrations,
    queryFn: getIntegrations,
    errorMessage: messages.loadFailed,
  });
  const reloadList = list.reload;
  const reload = useCallback(() => void reloadList(), [reloadList]);
  const connection = useIntegrationConnection(reload);
  const tracker = useSyncProgress(reload);
  const importTexts = useTexts(mailImportTexts);
  const mailImport = useMailImport();
  const [importOpen, setImportOpen] = useState(false);
  const handleOpenImport = () => {
    // A finished import shows its result until the next file is chosen.
    if (mailImport.stage === "failed") mailImport.reset();
    setImportOpen(true);
  };

  const [confirmType, setConfirmType] = useState<string | null>(null);
  const [syncing, setSyncing] = useState<string | null>(null);
  const [disconnecting, setDisconnecting] = useState<string | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);

  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach(clearTimeout);
  }, []);
  const later = useCallback((action: () => void, delay: number) => {
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      action();
    }, delay);
    timers.current.add(timer);
  }, []);

  const handleSyncAnswer = async (confirmed: boolean) => {
    const type = confirmType;
    setConfirmType(null);
    if (!confirmed || type === null) return;
    setSyncing(type);
    try {
      await triggerFullSync(type);
      tracker.start(type);
      setDialogOpen(true);
      later(reload, AFTER_SYNC_START_MS);
    } catch (error) {
      console.warn("[Integrations] Full sync did not start:", error);
      toast.error(messages.syncFailed, messages.couldNotStartSync);
    } finally {
      later(() => setSyncing(null), AFTER_SYNC_START_MS);
    }
  };

  const handleDisconnect = async (type: string) => {
    setDisconnecting(type);
    try {
      const [tenantId, userId] = await Promise.all([getTenantId(), getUserId()]);
      await disconnectIntegration(tenantId, type, userId);
      toast.success(messages.disconnected, messages.integrationDisconnected);
      reload();
    } catch (error) {
      console.warn("[Integrations] Disconnect failed:", error);
      toast.error(messages.failedToDisconnect, messages.tryAgain);
    } finally {
      setDisconnecting(null);
    }
  };

  const integrations = list.data ?? [];
  const connectedCount = integrations.filter((entry) => entry.connected).length;

  return (
    <main className="min-h-full bg-surface-muted/50 px-8 py-8 text-ink dark:bg-surface">
      <div className="mx-auto max-w-5xl">
        <header>
          <h1 className="font-display text-3xl font-semibold tracking-tight">{screenTexts.title}</h1>
          <p className="mt-1 text-sm text-ink-muted">
            {screenTexts.subtitlePrefix}
            {connectedCount}
            {screenTexts.connectedSuffix}
          </p>
        </header>

        <section className="mt-8" aria-labelledby="integrations-connect">
          <h2 id="integrations-connect" className="font-display text-lg font-semibold">
            {screenTexts.sectionTitle}
          </h2>
          <p className="mt-0.5 text-sm text-ink-muted">{screenTexts.sectionText}</p>

          {list.loading && list.data === undefined ? (
            <p role="status" className="mt-6 flex items-center gap-2 text-sm text-ink-muted">
              <LoaderCircle className="size-4 animate-spin" aria-hidden="true" />
              {screenTexts.loading}
            </p>
          ) : (
            <Tooltip.Provider>
              <div className="mt-5 grid gap-5 md:grid-cols-2">
                {providerCards.map((card) => (
                  <ProviderCard
                    key={card.id}
                    card={card}
                    entry={integrations.find((entry) => entry.type === card.id)}
                    connecting={connection.connecting === card.id}
                    syncing={syncing === card.id}
                    disconnecting={disconnecting === card.id}
                    onConnect={() => void connection.connect(card.id)}
                    onSync={() => setConfirmType(card.id)}
                    onDisconnect={() => void handleDisconnect(card.id)}
                  />
                ))}
              </div>
            </Tooltip.Provider>
          )}
        </section>

        <section
          className="mt-8 flex flex-wrap items-center justify-between gap-4 rounded-2xl border border-line bg-surface p-5"
          aria-labelledby="integrations-import"
        >
          <div className="flex min-w-0 items-start gap-3">
            <FileUp className="mt-0.5 size-5 shrink-0 text-accent-600" aria-hidden="true" />
            <div className="min-w-0">
              <h2 id="integrations-import" className="text-sm font-semibold">
                {importTexts.title}
              </h2>
              <p className="mt-0.5 text-sm text-ink-muted">{importTexts.text}</p>
            </div>
          </div>
          <button
            type="button"
            onClick={handleOpenImport}
            className="shrink-0 rounded-lg border border-line px-4 py-2 text-sm font-medium transition-colors duration-150 hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500"
          >
            {importTexts.title}
          </button>
        </section>

        <aside className="mt-8 flex items-start gap-3 rounded-2xl border border-line bg-surface p-5">
          <ShieldCheck className="mt-0.5 size-5 shrink-0 text-emerald-500" aria-hidden="true" />
          <div>
            <p className="text-sm font-semibold">{screenTexts.secureTitle}</p>
            <p className="mt-0.5 text-sm text-ink-muted">{screenTexts.secureText}</p>
          </div>
        </aside>
      </div>

      <SyncConfirmDialog open={confirmType !== null} onAnswer={(confirmed) => void handleSyncAnswer(confirmed)} />
      <SyncProgressDialog open={dialogOpen} tracker={tracker} onClose={() => setDialogOpen(false)} />
      <MailImportDialog open={importOpen} tracker={mailImport} onClose={() => setImportOpen(false)} />
    </main>
  );
}
