import { useEffect, useLayoutEffect, useRef } from "react";

export interface ComposerKeyHandlers {
  undo: () => void;
  redo: () => void;
  send: () => void;
  regenerate: () => void;
}

/** Which composer key a press is, if any: Ctrl/Cmd with Z, Shift+Z, Enter or R. */
export function composerKeyAction(event: Pick<KeyboardEvent, "ctrlKey" | "metaKey" | "shiftKey" | "altKey" | "key">): keyof ComposerKeyHandlers | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const key = event.key.toLowerCase();
  if (key === "z") return event.shiftKey ? "redo" : "undo";
  if (key === "enter") return "send";
  if (key === "r" && !event.shiftKey) return "regenerate";
  return null;
}

/** Notes and instructions keep their own undo; the draft's editor uses the draft history. */
function ownsUndo(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement)) return false;
  return !target.hasAttribute("data-draft-editor");
}

/** The composer's keys work anywhere in the window while it is open. */
export function useComposerKeys(handlers: ComposerKeyHandlers): void {
  const handlersRef = useRef(handlers);
  useLayoutEffect(() => {
    handlersRef.current = handlers;
  });
  useEffect(() => {
    const handleKeyDown = (event: KeyboardEvent) => {
      const action = composerKeyAction(event);
      if (!action) return;
      if ((action === "undo" || action === "redo") && ownsUndo(event.target)) return;
      // Ctrl+R would reload the page and Ctrl+Z would undo inside a text field on its own.
      event.preventDefault();
      handlersRef.current[action]();
    };
    window.addEventListener("keydown", handleKeyDown);
    return () => window.removeEventListener("keydown", handleKeyDown);
  }, []);
}
