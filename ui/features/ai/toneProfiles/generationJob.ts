import { useSyncExternalStore } from "react";
import { getToneProfileGenerationStatus, type GenerationStatus } from "../api";

export const STATUS_POLL_INTERVAL_MS = 2000;

/** The one writing-style generation the user follows; it outlives the dialog and the page. */
export type GenerationJobState =
  | { phase: "idle" }
  | { phase: "running"; jobId: string; status: GenerationStatus | null }
  | { phase: "failed"; error: string | undefined };

let state: GenerationJobState = { phase: "idle" };
const listeners = new Set<() => void>();
let timer: ReturnType<typeof setTimeout> | undefined;

function setState(next: GenerationJobState): void {
  state = next;
  for (const listener of listeners) listener();
}

export function generationJobState(): GenerationJobState {
  return state;
}

export function subscribeToGenerationJob(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useGenerationJob(): GenerationJobState {
  return useSyncExternalStore(subscribeToGenerationJob, generationJobState);
}

export interface GenerationJobOptions {
  onCompleted: (profileId: string) => void;
  fetchStatus?: (jobId: string) => Promise<GenerationStatus>;
}

/**
 * Follows a generation job: one status request at a time, the next 2000 ms after the previous
 * answer; a failed request is simply asked again. Ends only at "completed" with a profile id
 * or at "failed".
 */
export function followGenerationJob(jobId: string, { onCompleted, fetchStatus = getToneProfileGenerationStatus }: GenerationJobOptions): void {
  clearTimeout(timer);
  setState({ phase: "running", jobId, status: null });
  const stillFollowing = () => state.phase === "running" && state.jobId === jobId;
  const poll = async () => {
    let status: GenerationStatus;
    try {
      status = await fetchStatus(jobId);
    } catch (error) {
      console.warn("[ToneProfiles] generation status:", error);
      if (stillFollowing()) timer = setTimeout(() => void poll(), STATUS_POLL_INTERVAL_MS);
      return;
    }
    if (!stillFollowing()) return;
    if (status.status === "completed" && status.profile_id) {
      setState({ phase: "idle" });
      onCompleted(status.profile_id);
    } else if (status.status === "failed") {
      setState({ phase: "failed", error: status.error });
    } else {
      setState({ phase: "running", jobId, status });
      timer = setTimeout(() => void poll(), STATUS_POLL_INTERVAL_MS);
    }
  };
  void poll();
}

/** Back to the form after a failure (or in tests). A running job is not stopped by this. */
export function clearGenerationFailure(): void {
  if (state.phase === "failed") setState({ phase: "idle" });
}

export function resetGenerationJobForTests(): void {
  clearTimeout(timer);
  setState({ phase: "idle" });
}
