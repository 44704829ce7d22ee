import { useEffect, useLayoutEffect, useRef } from "react";

export interface InboxKeyHandlers {
  focusSearch: () => void;
  moveFocus: (step: 1 | -1) => void;
  openFocused: () => void;
  archiveSelected: () => void;
  deleteSelected: () => void;
  replySelected: () => void;
  escape: () => void;
}

function isTextField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  return target instanceof HTMLInputElement && !["checkbox", "radio", "button", "submit"].includes(target.type);
}

// Popovers and menus own their keys while the focus is in them.
function isInsideOverlay(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('[role="dialog"], [role="menu"]') !== null;
}

/** Which inbox action a key press asks for, if any. */
export function inboxKeyAction(event: KeyboardEvent): keyof InboxKeyHandlers | null {
  // Ctrl/Cmd+K belongs to the command palette; "/" is the inbox's own way into the search.
  if (event.defaultPrevented || isTextField(event.target) || isInsideOverlay(event.target)) return null;
  if (event.ctrlKey || event.metaKey || event.altKey) return null;
  switch (event.key) {
    case "/":
      return "focusSearch";
    case "ArrowDown":
      return "moveFocus";
    case "ArrowUp":
      return "moveFocus";
    case "Enter":
      return "openFocused";
    case "a":
    case "A":
      return "archiveSelected";
    case "d":
    case "D":
    case "Delete":
    case "Backspace":
      return "deleteSelected";
    case "r":
    case "R":
      return "replySelected";
    case "Escape":
      return "escape";
    default:
      return null;
  }
}

/** The inbox's window-wide keys; ignored while a text field or an open overlay has the focus. */
export function useInboxKeyboard(handlers: InboxKeyHandlers, enabled: boolean): void {
  const handlersRef = useRef(handlers);
  useLayoutEffect(() => {
    handlersRef.current = handlers;
  });

  useEffect(() => {
    if (!enabled) return;
    const handleKeyDown = (event: KeyboardEvent) => {
      const action = inboxKeyAction(event);
      if (!action) return;
      // Enter on a focused button (a hover action, the thread toggle) keeps its own meaning.
      if (action === "openFocused" && event.target instanceof HTMLButtonElement) return;
      event.preventDefault();
      const current = handlersRef.current;
      if (action === "moveFocus") current.moveFocus(event.key === "ArrowDown" ? 1 : -1);
      else current[action]();
    };
    window.addEventListener("keydown", handleKeyDown);
    return () => window.removeEventListener("keydown", handleKeyDown);
  }, [enabled]);
}
