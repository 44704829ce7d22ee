import { useEffect, useRef } from "react";
import { CircleCheck, Layers, LoaderCircle, X } from "lucide-react";
import { fillPlaceholders, useTexts } from "@/core/i18n";
import { useApiQuery } from "@/core/data";
import { useAppMode } from "@/frame/appMode";
import { accountKeys } from "../queryKeys";
import { getIntegrations } from "./api";
import { NO_RUNNING_COUNTS, resultCounts, runningCounts, runningView, syncOutcome } from "./syncStatusModel";
import { syncStatusTexts } from "./texts";
import { useSyncWidget } from "./useSyncWidget";

export const SYNC_PROGRESS_POLL_MS = 2000;

interface SyncStatusBannerProps {
  /** Given by the hosting screen: a mailbox sync is running. */
  syncing: boolean;
}

/** Stands above a list while a mailbox sync runs, and afterwards with its result until closed. */
export function SyncStatusBanner({ syncing }: SyncStatusBannerProps) {
  const texts = useTexts(syncStatusTexts);
  const { showCRM } = useAppMode();
  const widget = useSyncWidget();
  const integrations = useApiQuery({
    queryKey: accountKeys.integrations,
    queryFn: getIntegrations,
    enabled: syncing,
    pollInterval: SYNC_PROGRESS_POLL_MS,
  });

  // The result read at creation predates a sync that has just ended: read it again.
  const wasSyncing = useRef(syncing);
  const { reload } = widget;
  useEffect(() => {
    if (wasSyncing.current && !syncing) void reload();
    wasSyncing.current = syncing;
  }, [syncing, reload]);

  if (syncing) {
    const counts = integrations.data ? runningCounts(integrations.data) : NO_RUNNING_COUNTS;
    const creatingStyle = runningView(counts) === "creatingStyle";
    const values = { emails: counts.emails, customers: counts.customers, deals: counts.deals };
    const title = creatingStyle ? texts.creatingStyleTitle : texts.settingUpTitle;
    const text = creatingStyle
      ? texts.creatingStyleText
      : fillPlaceholders(showCRM ? texts.settingUpTextWithCrm : texts.settingUpText, values);
    return (
      <div
        role="status"
        data-testid="sync-status-banner"
        className={`flex items-start gap-3 border-b px-5 py-3 text-sm ${
          creatingStyle
            ? "border-emerald-200 bg-emerald-50 text-emerald-900 dark:border-emerald-500/30 dark:bg-emerald-500/10 dark:text-emerald-100"
            : "border-sky-200 bg-sky-50 text-sky-900 dark:border-sky-500/30 dark:bg-sky-500/10 dark:text-sky-100"
        }`}
      >
        {creatingStyle ? (
          <Layers size={18} className="mt-0.5 shrink-0 animate-pulse" aria-hidden />
        ) : (
          <LoaderCircle size={18} className="mt-0.5 shrink-0 animate-spin" aria-hidden />
        )}
        <div>
          <p className="font-medium">{title}</p>
          <p className="opacity-80">{text}</p>
        </div>
      </div>
    );
  }

  const sync = widget.latestSync;
  if (!widget.loaded || widget.hidden || !sync) return null;

  const counts = resultCounts(sync);
  const outcome = syncOutcome(sync);
  const text =
    outcome === "styleCreated"
      ? fillPlaceholders(showCRM ? texts.syncCompleteWithCrm : texts.syncComplete, counts)
      : fillPlaceholders(outcome === "tooFewEmails" ? texts.tooFewEmails : texts.noStyle, counts);
  return (
    <div
      role="status"
      data-testid="sync-status-banner"
      className="flex items-start gap-3 border-b border-emerald-200 bg-emerald-50 px-5 py-3 text-sm text-emerald-900 dark:border-emerald-500/30 dark:bg-emerald-500/10 dark:text-emerald-100"
    >
      <CircleCheck size={18} className="mt-0.5 shrink-0" aria-hidden />
      <div className="flex-1">
        <p className="font-medium">{texts.setupComplete}</p>
        <p className="opacity-80">{text}</p>
      </div>
      <button
        type="button"
        aria-label={texts.close}
        title={texts.close}
        onClick={() => void widget.hide()}
        className="rounded-md p-1 opacity-70 hover:bg-emerald-100 hover:opacity-100 dark:hover:bg-emerald-500/20"
      >
        <X size={16} aria-hidden />
      </button>
    </div>
  );
}
