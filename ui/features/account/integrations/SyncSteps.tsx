import { Check, LoaderCircle, X } from "lucide-react";
import type { SyncPhase, SyncProgress } from "../integrationRecords";
import { stepStates, syncSteps, type StepState, type SyncStep } from "./syncProgressModel";
import type { SyncDialogTexts } from "./texts";

function StepIcon({ state }: { state: StepState }) {
  if (state === "complete")
    return (
      <span className="flex size-6 items-center justify-center rounded-full bg-emerald-500 text-white">
        <Check className="size-3.5" aria-hidden="true" />
      </span>
    );
  if (state === "failed")
    return (
      <span className="flex size-6 items-center justify-center rounded-full bg-red-500 text-white">
        <X className="size-3.5" aria-hidden="true" />
      </span>
    );
  if (state === "active")
    return (
      <span className="flex size-6 items-center justify-center rounded-full bg-accent-500 text-white">
        <LoaderCircle className="size-3.5 animate-spin" aria-hidden="true" />
      </span>
    );
  return <span className="size-6 rounded-full border-2 border-line" />;
}

interface SyncStepsProps {
  phase: SyncPhase;
  progress: SyncProgress | null;
  texts: SyncDialogTexts;
}

/** Connect → fetch mail → process → tone profile, each with its state and detail. */
export function SyncSteps({ phase, progress, texts }: SyncStepsProps) {
  const states = stepStates(phase);
  const labels: Record<SyncStep, string> = {
    connect: texts.phases.connecting,
    fetch: texts.phases.syncing_emails,
    process: texts.phases.processing,
    toneProfile: texts.phases.tone_profile,
  };
  const details: Record<SyncStep, string | null> = {
    connect: null,
    fetch: typeof progress?.days === "number" ? `${progress.days} ${texts.daysSynced}` : null,
    process: (phase === "counting" || phase === "processing") && progress?.current_step ? progress.current_step : null,
    toneProfile: progress?.tone_profile_created ? texts.toneProfileGenerated : null,
  };
  return (
    <ol className="space-y-3">
      {syncSteps.map((step, index) => (
        <li key={step} data-state={states[index]} className="flex items-start gap-3">
          <StepIcon state={states[index]} />
          <div className="min-w-0 pt-0.5">
            <p className={`text-sm ${states[index] === "pending" ? "text-ink-muted" : "font-medium text-ink"}`}>{labels[step]}</p>
            {details[step] && <p className="text-xs text-ink-muted">{details[step]}</p>}
          </div>
        </li>
      ))}
    </ol>
  );
}
