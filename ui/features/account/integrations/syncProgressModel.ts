import type { SyncPhase, SyncProgress } from "../integrationRecords";

export type StepState = "complete" | "active" | "pending" | "failed";

/** The dialog's four steps in order: connect, fetch mail, process, tone profile. */
export const syncSteps = ["connect", "fetch", "process", "toneProfile"] as const;
export type SyncStep = (typeof syncSteps)[number];

const phaseIndex: Record<Exclude<SyncPhase, "failed">, number> = {
  queued: 0,
  connecting: 0,
  syncing_emails: 1,
  counting: 2,
  processing: 2,
  tone_profile: 3,
  completed: 5,
};

const knownPhases = new Set<string>([...Object.keys(phaseIndex), "failed"]);

/** An absent or unknown phase counts as waiting in the queue. */
export function phaseOf(progress: SyncProgress | null | undefined): SyncPhase {
  const phase = progress?.phase;
  return phase && knownPhases.has(phase) ? phase : "queued";
}

export function isFinished(phase: SyncPhase): boolean {
  return phase === "completed" || phase === "failed";
}

export function stepStates(phase: SyncPhase): StepState[] {
  if (phase === "failed") return ["complete", "complete", "failed", "failed"];
  const index = phaseIndex[phase];
  return syncSteps.map((_, step) => (step < index ? "complete" : step === index ? "active" : "pending"));
}

/** The bar's width in percent: the service's figure, kept within 0 to 100. */
export function barPercent(progress: SyncProgress | null | undefined): number {
  const value = Number(progress?.progress_percent ?? 0);
  if (!Number.isFinite(value)) return 0;
  return Math.min(100, Math.max(0, value));
}

export const countKeys = ["emails", "customers", "deals", "tasks"] as const;
export type CountKey = (typeof countKeys)[number];

export function countsOf(progress: SyncProgress | null | undefined): Record<CountKey, number> {
  const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
  return {
    emails: count(progress?.emails_found),
    customers: count(progress?.customers_found),
    deals: count(progress?.deals_found),
    tasks: count(progress?.tasks_extracted),
  };
}

/** Whole seconds a sync may wait in the queue before the dialog says so. */
export const QUEUED_NOTICE_SECONDS = 15;
