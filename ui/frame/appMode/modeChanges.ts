import type { AppMode } from "./appModeLoad";

type ModeListener = (mode: AppMode) => void;

const listeners = new Set<ModeListener>();

/**
 * Features that keep their own memory of CRM data (the deal-analysis cache) listen here, so
 * the frame never needs to know them. Returns the unsubscribe.
 */
export function onAppModeChange(listener: ModeListener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function announceAppModeChange(mode: AppMode): void {
  for (const listener of listeners) listener(mode);
}
