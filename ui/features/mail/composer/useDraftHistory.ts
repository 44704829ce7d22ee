import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import {
  canRedo,
  canUndo,
  commitPendingText,
  MANUAL_EDIT_DELAY_MS,
  pushSnapshot,
  redo,
  shownText,
  startHistory,
  undo,
  withPendingText,
  type HistoryState,
  type SnapshotAction,
} from "./draftHistory";

export interface DraftHistory {
  /** The shown text: pending typing if any, else the current snapshot. */
  text: string;
  canUndo: boolean;
  canRedo: boolean;
  /** The shown text right now, for handlers that run between renders. */
  currentText: () => string;
  /** Shows the text at once and records it as a manual edit after a pause in typing. */
  type: (text: string) => void;
  /** Shows a text without ever recording it (a paragraph while it streams in). */
  preview: (text: string) => void;
  push: (text: string, action: SnapshotAction) => void;
  undo: () => void;
  redo: () => void;
  reset: (text: string) => void;
}

/** The composer's draft text with its undo history; starts over when the starting text changes. */
export function useDraftHistory(startingText: string): DraftHistory {
  const [state, setState] = useState<HistoryState>(() => startHistory(startingText));
  const stateRef = useRef(state);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const update = useCallback((change: (current: HistoryState) => HistoryState) => {
    stateRef.current = change(stateRef.current);
    setState(stateRef.current);
  }, []);
  const cancelPendingEdit = useCallback(() => {
    clearTimeout(timer.current);
    timer.current = undefined;
  }, []);

  const startedWith = useRef(startingText);
  useEffect(() => {
    if (startedWith.current === startingText) return;
    startedWith.current = startingText;
    cancelPendingEdit();
    update(() => startHistory(startingText));
  }, [startingText, cancelPendingEdit, update]);
  useEffect(() => cancelPendingEdit, [cancelPendingEdit]);

  const actions = useMemo(
    () => ({
      currentText: () => shownText(stateRef.current),
      type: (text: string) => {
        cancelPendingEdit();
        update((current) => withPendingText(current, text));
        timer.current = setTimeout(() => {
          timer.current = undefined;
          update((current) => commitPendingText(current));
        }, MANUAL_EDIT_DELAY_MS);
      },
      preview: (text: string) => {
        cancelPendingEdit();
        update((current) => withPendingText(current, text));
      },
      push: (text: string, action: SnapshotAction) => {
        cancelPendingEdit();
        update((current) => pushSnapshot(current, text, action));
      },
      undo: () => {
        cancelPendingEdit();
        update(undo);
      },
      redo: () => {
        cancelPendingEdit();
        update(redo);
      },
      reset: (text: string) => {
        cancelPendingEdit();
        update(() => startHistory(text));
      },
    }),
    [cancelPendingEdit, update],
  );

  return { text: shownText(state), canUndo: canUndo(state), canRedo: canRedo(state), ...actions };
}
