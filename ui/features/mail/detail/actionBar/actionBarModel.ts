import type { QuickAction } from "../../api";

/** Actions the bar offers through its own FAQ, calendar, knowledge and website lists. */
const TOOL_ACTIONS = new Set(["faq_response", "faq", "schedule", "booking", "knowledge_response", "knowledge", "website_response", "website"]);
const TOOL_ICONS = new Set(["book-open", "calendar", "file-text", "globe"]);
const CRM_ACTIONS = new Set(["deal", "deal_info", "customer", "customer_info"]);
const MAX_PLAIN_CHIPS = 6;

/** The chips after the tool lists: in service order, without tool actions and, outside CRM, without deal and customer. */
export function plainQuickActions(actions: readonly QuickAction[], showCrm: boolean): QuickAction[] {
  return actions
    .filter((action) => !TOOL_ACTIONS.has(action.action) && !action.faq_tool_used && !TOOL_ICONS.has(action.icon))
    .filter((action) => showCrm || !CRM_ACTIONS.has(action.action))
    .slice(0, MAX_PLAIN_CHIPS);
}

/** The Calendar list shows when the service proposes a meeting in any form. */
export function offersCalendar(actions: readonly QuickAction[]): boolean {
  return actions.some((action) => action.action === "schedule" || action.action === "booking" || action.icon === "calendar");
}

export type ChipTone = "knowledge" | "faq" | "website" | "calendar" | "customer" | "deal" | "task" | "neutral";

export function chipTone(action: QuickAction): ChipTone {
  const id = action.action;
  if (id.startsWith("knowledge") || id === "document_search") return "knowledge";
  if (id.startsWith("faq") || action.faq_tool_used) return "faq";
  if (id.startsWith("website")) return "website";
  if (id === "schedule" || id === "booking" || id === "check_availability" || action.icon === "calendar") return "calendar";
  if (id.startsWith("customer")) return "customer";
  if (id.startsWith("deal")) return "deal";
  if (id === "task" || id === "create_task") return "task";
  return "neutral";
}

export const chipToneClasses: Record<ChipTone, string> = {
  knowledge: "border-teal-200 bg-teal-50 text-teal-800 dark:border-teal-400/30 dark:bg-teal-400/10 dark:text-teal-200",
  faq: "border-purple-200 bg-purple-50 text-purple-800 dark:border-purple-400/30 dark:bg-purple-400/10 dark:text-purple-200",
  website: "border-rose-200 bg-rose-50 text-rose-800 dark:border-rose-400/30 dark:bg-rose-400/10 dark:text-rose-200",
  calendar: "border-orange-200 bg-orange-50 text-orange-800 dark:border-orange-400/30 dark:bg-orange-400/10 dark:text-orange-200",
  customer: "border-blue-200 bg-blue-50 text-blue-800 dark:border-blue-400/30 dark:bg-blue-400/10 dark:text-blue-200",
  deal: "border-green-200 bg-green-50 text-green-800 dark:border-green-400/30 dark:bg-green-400/10 dark:text-green-200",
  task: "border-orange-200 bg-orange-50 text-orange-800 dark:border-orange-400/30 dark:bg-orange-400/10 dark:text-orange-200",
  neutral: "border-line bg-surface text-ink dark:bg-white/5",
};

/** The two actions offered when the service could not propose any. */
export function fallbackQuickActions(texts: { acknowledgeReceipt: string; scheduleMeeting: string }): QuickAction[] {
  return [
    { action: "acknowledge", label: texts.acknowledgeReceipt, icon: "thumbs-up" },
    { action: "schedule", label: texts.scheduleMeeting, icon: "calendar" },
  ];
}

/** Shortens a list entry's text: the first `length` characters and "...". */
export function clipped(text: string, length: number): string {
  return text.length > length ? `${text.slice(0, length)}...` : text;
}
