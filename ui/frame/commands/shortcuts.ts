import { frameCommands } from "./frameCommands";
import type { FrameCommand, FrameContext } from "./frameCommands";

export interface ShortcutKeyEvent {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  preventDefault: () => void;
}

export function shortcutCommandFor(event: ShortcutKeyEvent, commandKey: boolean): FrameCommand | undefined {
  const modifierHeld = commandKey ? event.metaKey : event.ctrlKey;
  if (!modifierHeld) return undefined;
  // The key must match exactly: Shift turns "b" into "B", and Ctrl+Shift+B is left alone.
  return frameCommands.find((command) => command.shortcutKey === event.key);
}

/**
 * Runs the command bound to the pressed keys. Returns whether the keys were a shortcut; those
 * are consumed even when the command does nothing in the current app mode.
 */
export function handleShortcutKey(
  event: ShortcutKeyEvent,
  context: FrameContext,
  options: { showCRM: boolean; commandKey: boolean },
): boolean {
  const command = shortcutCommandFor(event, options.commandKey);
  if (!command) return false;
  event.preventDefault();
  if (command.shortcutNeedsCRM && !options.showCRM) return true;
  command.perform(context);
  return true;
}
