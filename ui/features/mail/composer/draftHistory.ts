/** Undo/redo over whole draft texts; typing is recorded once the user pauses. */

export type SnapshotAction =
  | "initial"
  | "manual_edit"
  | "regenerate_full"
  | "regenerate_section"
  | "delete_section"
  | "refine_section";

export interface Snapshot {
  text: string;
  time: number;
  action: SnapshotAction;
}

export interface HistoryState {
  snapshots: Snapshot[];
  position: number;
  /** Typed (or streamed) text shown before it becomes a snapshot. */
  pendingText: string | null;
}

export const HISTORY_LIMIT = 20;
export const MANUAL_EDIT_DELAY_MS = 2000;

export function startHistory(text: string, now = Date.now()): HistoryState {
  return { snapshots: [{ text, time: now, action: "initial" }], position: 0, pendingText: null };
}

/** Drops the redo branch, appends, keeps the newest twenty and clears any pending typing. */
export function pushSnapshot(state: HistoryState, text: string, action: SnapshotAction, now = Date.now()): HistoryState {
  const kept = [...state.snapshots.slice(0, state.position + 1), { text, time: now, action }].slice(-HISTORY_LIMIT);
  return { snapshots: kept, position: kept.length - 1, pendingText: null };
}

export function withPendingText(state: HistoryState, text: string): HistoryState {
  return { ...state, pendingText: text };
}

export function commitPendingText(state: HistoryState, now = Date.now()): HistoryState {
  return state.pendingText === null ? state : pushSnapshot(state, state.pendingText, "manual_edit", now);
}

export function canUndo(state: HistoryState): boolean {
  return state.position > 0;
}

export function canRedo(state: HistoryState): boolean {
  return state.position < state.snapshots.length - 1;
}

export function undo(state: HistoryState): HistoryState {
  return { ...state, position: canUndo(state) ? state.position - 1 : state.position, pendingText: null };
}

export function redo(state: HistoryState): HistoryState {
  return { ...state, position: canRedo(state) ? state.position + 1 : state.position, pendingText: null };
}

export function shownText(state: HistoryState): string {
  return state.pendingText ?? state.snapshots[state.position]?.text ?? "";
}
