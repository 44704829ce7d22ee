import { commandById } from "../commands/frameCommands";
import type { FrameCommand } from "../commands/frameCommands";
import type { layoutTexts } from "./layoutTexts";

type NavigationLabel = keyof (typeof layoutTexts)["da"]["navigation"];

export interface NavigationItem {
  label: NavigationLabel;
  /** Path, icon and shortcut hint come from the command that leads to the same screen. */
  command: FrameCommand & { path: string };
  /** Deals and customers are hidden in "email" mode. */
  needsCRM?: boolean;
}

function item(label: NavigationLabel, commandId: string, needsCRM = false): NavigationItem {
  const command = commandById(commandId);
  if (!command.path) throw new Error(`Command ${commandId} leads nowhere`);
  return { label, command: command as NavigationItem["command"], needsCRM };
}

export const navigationItems: readonly NavigationItem[] = [
  item("dashboard", "nav-dashboard"),
  item("inbox", "nav-inbox"),
  item("tasks", "nav-tasks"),
  item("calendar", "nav-calendar"),
  item("deals", "nav-deals", true),
  item("customers", "nav-customers", true),
  item("agents", "nav-agents"),
  item("knowledge", "nav-knowledge"),
  item("settings", "nav-settings"),
];

export function visibleNavigationItems(showCRM: boolean): NavigationItem[] {
  return navigationItems.filter((navigationItem) => showCRM || !navigationItem.needsCRM);
}

/** The entry is active on its own path and on the screens below it (/inbox/42). */
export function isActivePath(itemPath: string, currentPath: string): boolean {
  return currentPath === itemPath || currentPath.startsWith(`${itemPath}/`);
}
