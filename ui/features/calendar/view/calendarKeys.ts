import { calendarViews, type CalendarView } from "./calendarDates";

export type CalendarKeyAction = { kind: "new" } | { kind: "today" } | { kind: "close" } | { kind: "move"; step: 1 | -1 } | { kind: "view"; view: CalendarView };

interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

/**
 * What a key does on the calendar. Ctrl/Cmd+N, Ctrl/Cmd+T and Escape work while typing;
 * arrows and 1-4 only when no text field has the focus.
 */
export function calendarKeyAction(press: KeyPress, typing: boolean): CalendarKeyAction | null {
  const command = (press.ctrlKey || press.metaKey) && !press.altKey && !press.shiftKey;
  const key = press.key.toLowerCase();
  if (command && key === "n") return { kind: "new" };
  if (command && key === "t") return { kind: "today" };
  if (press.key === "Escape") return { kind: "close" };
  if (typing || press.ctrlKey || press.metaKey || press.altKey) return null;
  if (press.key === "ArrowLeft") return { kind: "move", step: -1 };
  if (press.key === "ArrowRight") return { kind: "move", step: 1 };
  const index = ["1", "2", "3", "4"].indexOf(press.key);
  if (index >= 0) return { kind: "view", view: calendarViews[index] };
  return null;
}

/** Whether the focus is in a place that takes typed text. */
export function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target instanceof HTMLTextAreaElement || target instanceof HTMLSelectElement) return true;
  return target instanceof HTMLInputElement && !["checkbox", "radio", "button", "submit"].includes(target.type);
}
