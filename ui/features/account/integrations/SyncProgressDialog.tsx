import { CircleAlert, CircleCheck, Clock, Sparkles, WifiOff } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { useTexts } from "@/core/i18n";
import { ProgressDialogFrame } from "./ProgressDialogFrame";
import { barPercent, countKeys, countsOf, isFinished, phaseOf, QUEUED_NOTICE_SECONDS } from "./syncProgressModel";
import { SyncSteps } from "./SyncSteps";
import { syncDialogTexts, type SyncDialogTexts } from "./texts";
import type { SyncProgressTracker } from "./useSyncProgress";

/** Whole seconds the dialog has shown the queued phase; 0 while it shows anything else. */
function useQueuedSeconds(counting: boolean): number {
  const [seconds, setSeconds] = useState(0);
  useEffect(() => {
    setSeconds(0);
    if (!counting) return;
    const timer = setInterval(() => setSeconds((value) => value + 1), 1000);
    return () => clearInterval(timer);
  }, [counting]);
  return seconds;
}

const closeButton =
  "rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white transition-colors duration-150 hover:bg-accent-700";

function Counts({ values, texts, onlyPositive }: { values: Record<(typeof countKeys)[number], number>; texts: SyncDialogTexts; onlyPositive: boolean }) {
  const shown = countKeys.filter((key) => !onlyPositive || values[key] > 0);
  if (shown.length === 0) return null;
  return (
    <dl className="grid grid-cols-4 gap-2">
      {shown.map((key) => (
        <div key={key} className="flex flex-col-reverse rounded-xl bg-surface-muted px-3 py-2.5 text-center">
          <dt className="text-xs text-ink-muted">{texts[key]}</dt>
          <dd className="font-display text-xl font-semibold text-ink tabular-nums">{values[key]}</dd>
        </div>
      ))}
    </dl>
  );
}

function Outcome({ icon, tone, title, children }: { icon: ReactNode; tone: "good" | "bad"; title: string; children?: ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-3 py-2 text-center">
      <div
        className={`flex size-14 items-center justify-center rounded-full ${
          tone === "good"
            ? "bg-emerald-50 text-emerald-600 dark:bg-emerald-500/15 dark:text-emerald-300"
            : "bg-red-50 text-red-600 dark:bg-red-500/15 dark:text-red-300"
        }`}
      >
        {icon}
      </div>
      <p className="font-display text-lg font-semibold text-ink">{title}</p>
      {children}
    </div>
  );
}

interface SyncProgressDialogProps {
  open: boolean;
  tracker: SyncProgressTracker;
  onClose: () => void;
}

/** Follows a full sync; closing it leaves the sync (and the polling) running. */
export function SyncProgressDialog({ open, tracker, onClose }: SyncProgressDialogProps) {
  const texts = useTexts(syncDialogTexts);
  const phase = phaseOf(tracker.progress);
  const queuedSeconds = useQueuedSeconds(open && !tracker.networkError && phase === "queued");
  const counts = countsOf(tracker.progress);

  let body: ReactNode;
  if (tracker.networkError) {
    body = (
      <Outcome icon={<WifiOff className="size-7" aria-hidden="true" />} tone="bad" title={texts.networkError}>
        <p className="text-sm text-ink-muted">{texts.networkErrorText}</p>
        <div className="mt-2 flex gap-2">
          <button type="button" onClick={tracker.resume} className={closeButton}>
            {texts.followAgain}
          </button>
          <button type="button" onClick={onClose} className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted">
            {texts.close}
          </button>
        </div>
      </Outcome>
    );
  } else if (phase === "failed") {
    body = (
      <Outcome icon={<CircleAlert className="size-7" aria-hidden="true" />} tone="bad" title={texts.phases.failed}>
        <p className="text-sm text-ink-muted">{tracker.error || texts.phases.failed}</p>
        <button type="button" onClick={onClose} className={`${closeButton} mt-2`}>
          {texts.close}
        </button>
      </Outcome>
    );
  } else if (phase === "completed") {
    body = (
      <Outcome icon={<CircleCheck className="size-7" aria-hidden="true" />} tone="good" title={texts.phases.completed}>
        <div className="w-full">
          <Counts values={counts} texts={texts} onlyPositive={false} />
        </div>
        {tracker.progress?.tone_profile_created && (
          <p className="flex items-center gap-1.5 text-sm font-medium text-emerald-700 dark:text-emerald-300">
            <CircleCheck className="size-4" aria-hidden="true" /> {texts.toneProfileGenerated}
          </p>
        )}
        <p className="text-sm text-ink-muted">{texts.allUpdated}</p>
        <button type="button" onClick={onClose} className={`${closeButton} mt-2`}>
          {texts.close}
        </button>
      </Outcome>
    );
  } else {
    const percent = barPercent(tracker.progress);
    body = (
      <div className="space-y-5">
        <div className="flex items-center justify-between gap-3">
          <span
            data-testid="sync-phase"
            className="inline-flex items-center gap-1.5 rounded-full bg-accent-50 px-3 py-1 text-xs font-semibold text-accent-700 dark:bg-accent-500/15 dark:text-accent-200"
          >
            {phase === "queued" ? <Clock className="size-3.5" aria-hidden="true" /> : <Sparkles className="size-3.5" aria-hidden="true" />}
            {texts.phases[phase]}
          </span>
          <span className="text-sm font-medium text-ink tabular-nums">{Math.round(percent)}%</span>
        </div>
        <div
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(percent)}
          aria-label={texts.phases[phase]}
          className="h-2 overflow-hidden rounded-full bg-surface-muted"
        >
          <div className="h-full rounded-full bg-accent-500 transition-[width] duration-200" style={{ width: `${percent}%` }} />
        </div>
        <SyncSteps phase={phase} progress={tracker.progress} texts={texts} />
        <Counts values={counts} texts={texts} onlyPositive />
        {queuedSeconds >= QUEUED_NOTICE_SECONDS && (
          <p role="status" className="rounded-lg bg-amber-50 px-3 py-2 text-sm text-amber-800 dark:bg-amber-500/10 dark:text-amber-200">
            {texts.queuedNotice}
          </p>
        )}
        <p className="text-xs text-ink-muted">{texts.backgroundNote}</p>
      </div>
    );
  }

  return (
    <ProgressDialogFrame open={open} onClose={onClose} title={texts.title} closeLabel={texts.close} state={{ "data-finished": isFinished(phase) || tracker.networkError }}>
      {body}
    </ProgressDialogFrame>
  );
}
