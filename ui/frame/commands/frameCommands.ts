import {
  BookOpen, Bot, Briefcase, CalendarDays, CircleHelp, Command, FileCheck2, Inbox, LayoutDashboard, ListChecks,
  PanelLeft, RefreshCw, Search, Settings, Sparkles, SquarePen, Users,
} from "lucide-react";
import type { LucideIcon } from "lucide-react";
import { modifierHint, type KeyHint } from "./keyHints";

/**
 * Every command of the signed-in frame in one table: what the palette lists, what the
 * application-wide shortcuts do and what the host's "app-action" events trigger.
 */

/** What a command may do to the frame; the signed-in frame provides it. */
export interface FrameContext {
  navigate: (path: string) => void;
  toggleSidebar: () => void;
  openPalette: () => void;
  reload: () => void;
  focusInboxSearch: () => void;
}

export type CommandCategory = "ai" | "navigation" | "action" | "search";

export const COMMAND_CATEGORIES: readonly CommandCategory[] = ["ai", "navigation", "action", "search"];

export type HostAppAction = "toggle-sidebar" | "command-palette" | "new-draft";

/** A label in Danish and English; the palette shows Danish for every other language. */
export interface PaletteLabel {
  da: string;
  en: string;
}

export interface FrameCommand {
  id: string;
  icon: LucideIcon;
  /** Present for commands the palette lists. */
  palette?: { category: CommandCategory; label: PaletteLabel };
  /** Shown beside the command; display only. */
  hint?: KeyHint;
  /** Ctrl (Command on Apple systems) plus this exact key runs the command. */
  shortcutKey?: string;
  /** The shortcut is consumed but does nothing unless the CRM screens are shown. */
  shortcutNeedsCRM?: boolean;
  appAction?: HostAppAction;
  /** The route a command leads to, for the sidebar's entries. */
  path?: string;
  perform: (context: FrameContext) => void;
}

function goTo(path: string) {
  return (context: FrameContext) => context.navigate(path);
}

export const INBOX_SEARCH_DELAY_MS = 100;

/** The inbox gives its search field this id so that "Search emails" can put the focus there. */
export const INBOX_SEARCH_FIELD_ID = "inbox-search";

/** "/inbox?review" opens the review of the drafts that are ready. */
export const REVIEW_DRAFTS_PARAMETER = "review";

export const frameCommands: readonly FrameCommand[] = [
  {
    id: "ai-morning-briefing",
    icon: Sparkles,
    palette: { category: "ai", label: { da: "Morning Briefing", en: "Morning Briefing" } },
    perform: goTo("/dashboard"),
  },
  {
    id: "nav-dashboard",
    icon: LayoutDashboard,
    palette: { category: "navigation", label: { da: "Gå til Dashboard", en: "Go to Dashboard" } },
    hint: modifierHint("0"),
    shortcutKey: "0",
    path: "/dashboard",
    perform: goTo("/dashboard"),
  },
  {
    id: "nav-inbox",
    icon: Inbox,
    palette: { category: "navigation", label: { da: "Gå til Indbakke", en: "Go to Inbox" } },
    hint: modifierHint("1"),
    shortcutKey: "1",
    path: "/inbox",
    perform: goTo("/inbox"),
  },
  {
    id: "nav-tasks",
    icon: ListChecks,
    palette: { category: "navigation", label: { da: "Gå til Handlinger", en: "Go to Tasks" } },
    hint: modifierHint("2"),
    shortcutKey: "2",
    path: "/tasks",
    perform: goTo("/tasks"),
  },
  {
    id: "nav-calendar",
    icon: CalendarDays,
    palette: { category: "navigation", label: { da: "Gå til Kalender", en: "Go to Calendar" } },
    hint: modifierHint("3"),
    shortcutKey: "3",
    path: "/calendar",
    perform: goTo("/calendar"),
  },
  {
    id: "nav-deals",
    icon: Briefcase,
    palette: { category: "navigation", label: { da: "Gå til Deals", en: "Go to Deals" } },
    hint: modifierHint("4"),
    shortcutKey: "4",
    shortcutNeedsCRM: true,
    path: "/deals",
    perform: goTo("/deals"),
  },
  {
    id: "nav-customers",
    icon: Users,
    palette: { category: "navigation", label: { da: "Gå til Kunder", en: "Go to Customers" } },
    hint: modifierHint("5"),
    shortcutKey: "5",
    shortcutNeedsCRM: true,
    path: "/customers",
    perform: goTo("/customers"),
  },
  {
    id: "nav-agents",
    icon: Bot,
    palette: { category: "navigation", label: { da: "Gå til AI Control Center", en: "Go to AI Control Center" } },
    hint: modifierHint("6"),
    shortcutKey: "6",
    path: "/agents",
    perform: goTo("/agents"),
  },
  {
    id: "nav-knowledge",
    icon: BookOpen,
    palette: { category: "navigation", label: { da: "Gå til Vidensbase", en: "Go to Knowledge Base" } },
    hint: modifierHint("7"),
    shortcutKey: "7",
    path: "/knowledge",
    perform: goTo("/knowledge"),
  },
  {
    id: "nav-settings",
    icon: Settings,
    palette: { category: "navigation", label: { da: "Gå til Indstillinger", en: "Go to Settings" } },
    hint: modifierHint(","),
    shortcutKey: ",",
    path: "/settings",
    perform: goTo("/settings"),
  },
  {
    id: "nav-guides",
    icon: CircleHelp,
    palette: { category: "navigation", label: { da: "Hjælp & Guides", en: "Help & Guides" } },
    path: "/guides",
    perform: goTo("/guides"),
  },
  {
    id: "action-toggle-sidebar",
    icon: PanelLeft,
    palette: { category: "action", label: { da: "Skjul/vis sidebar", en: "Toggle sidebar" } },
    hint: modifierHint("b"),
    shortcutKey: "b",
    appAction: "toggle-sidebar",
    perform: (context) => context.toggleSidebar(),
  },
  {
    id: "action-refresh",
    icon: RefreshCw,
    palette: { category: "action", label: { da: "Opdater", en: "Refresh" } },
    hint: modifierHint("r"),
    perform: (context) => context.reload(),
  },
  {
    id: "search-emails",
    icon: Search,
    palette: { category: "search", label: { da: "Søg i emails", en: "Search emails" } },
    hint: { key: "/", withModifier: false },
    perform: (context) => {
      context.navigate("/inbox");
      // The inbox has to be on screen before its search field can take the focus.
      window.setTimeout(() => context.focusInboxSearch(), INBOX_SEARCH_DELAY_MS);
    },
  },
  {
    id: "review-drafts",
    icon: FileCheck2,
    palette: { category: "action", label: { da: "Gennemgå kladder", en: "Review drafts" } },
    perform: goTo(`/inbox?${REVIEW_DRAFTS_PARAMETER}`),
  },
  {
    id: "open-command-palette",
    icon: Command,
    hint: modifierHint("k"),
    shortcutKey: "k",
    appAction: "command-palette",
    perform: (context) => context.openPalette(),
  },
  {
    id: "new-draft",
    icon: SquarePen,
    appAction: "new-draft",
    // The host's "New Draft" opens the inbox; replies start from a message there.
    perform: goTo("/inbox"),
  },
];

export function commandById(id: string): FrameCommand {
  const command = frameCommands.find((candidate) => candidate.id === id);
  if (!command) throw new Error(`Unknown frame command: ${id}`);
  return command;
}

export function commandForAppAction(action: unknown): FrameCommand | undefined {
  return frameCommands.find((command) => command.appAction !== undefined && command.appAction === action);
}
