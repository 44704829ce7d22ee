import { useEffect, useLayoutEffect, useRef } from "react";

export interface ReviewKeyHandlers {
  undo: () => void;
  redo: () => void;
  previous: () => void;
  next: () => void;
}

type KeyPress = Pick<KeyboardEvent, "ctrlKey" | "metaKey" | "shiftKey" | "altKey" | "key">;

/** Which review key a press is: Ctrl/Cmd+Z, Ctrl/Cmd+Shift+Z, or a bare Arrow Left / Right. */
export function reviewKeyAction(event: KeyPress): keyof ReviewKeyHandlers | null {
  if (event.altKey) return null;
  if (event.ctrlKey || event.metaKey) {
    if (event.key.toLowerCase() === "z") return event.shiftKey ? "redo" : "undo";
    return null;
  }
  if (event.shiftKey) return null;
  if (event.key === "ArrowLeft") return "previous";
  if (event.key === "ArrowRight") return "next";
  return null;
}

function isTextField(target: EventTarget | null): target is HTMLInputElement | HTMLTextAreaElement {
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement;
}

/**
 * The review's keys while it is open. Arrows inside a text field move the caret, and other
 * fields than the draft editor keep their own undo.
 */
export function useReviewKeys(enabled: boolean, handlers: ReviewKeyHandlers): void {
  const handlersRef = useRef(handlers);
  useLayoutEffect(() => {
    handlersRef.current = handlers;
  });
  useEffect(() => {
    if (!enabled) return;
    const handleKeyDown = (event: KeyboardEvent) => {
      const action = reviewKeyAction(event);
      if (!action || event.defaultPrevented) return;
      const field = isTextField(event.target);
      if ((action === "previous" || action === "next") && field) return;
      if ((action === "undo" || action === "redo") && field && !(event.target as HTMLElement).hasAttribute("data-draft-editor")) return;
      event.preventDefault();
      handlersRef.current[action]();
    };
    window.addEventListener("keydown", handleKeyDown);
    return () => window.removeEventListener("keydown", handleKeyDown);
  }, [enabled]);
}
