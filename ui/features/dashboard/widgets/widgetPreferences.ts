import { number, record, text } from "../values";

export const DASHBOARD_WIDGETS_KEY = "dashboard_widgets";

export type WidgetId = "daily-briefing" | "reply-assistant" | "faq-resolved" | "website-tool" | "calendar-booking" | "deal-activity";

/** The daily briefing's id before it was renamed; a stored list may still carry it. */
export const LEGACY_BRIEFING_ID = "morning-briefing";

export interface DashboardWidgetPreference {
  id: string;
  enabled: boolean;
  order: number;
  title: string;
  description: string;
}

export type WidgetLabels = Record<WidgetId, { title: string; description: string }>;

/** Widgets in their default order. Only widgets whose feature this build carries are listed. */
export const defaultWidgetIds: readonly WidgetId[] = ["daily-briefing", "reply-assistant", "faq-resolved", "website-tool", "calendar-booking", "deal-activity"];

export function defaultWidgets(labels: WidgetLabels, ids: readonly WidgetId[] = defaultWidgetIds): DashboardWidgetPreference[] {
  return ids.map((id, order) => ({ id, enabled: true, order, ...labels[id] }));
}

function readStoredEntry(value: unknown): DashboardWidgetPreference | undefined {
  const raw = record(value);
  const id = text(raw.id);
  if (id === undefined || id === "") return undefined;
  return {
    id,
    enabled: raw.enabled !== false,
    order: number(raw.order) ?? 999,
    title: text(raw.title) ?? "",
    description: text(raw.description) ?? "",
  };
}

export interface MergedWidgets {
  widgets: DashboardWidgetPreference[];
  /** The stored list lacked a known widget or carried the old briefing id: write it back. */
  changed: boolean;
}

/**
 * The stored list over the defaults: known widgets take their stored visibility and order,
 * unknown ones keep theirs, missing known ones are added. Anything unreadable is the defaults.
 */
export function mergeWidgetPreferences(stored: string | null, defaults: readonly DashboardWidgetPreference[]): MergedWidgets {
  let parsed: unknown;
  try {
    parsed = stored === null ? undefined : JSON.parse(stored);
  } catch {
    parsed = undefined;
  }
  if (!Array.isArray(parsed)) return { widgets: defaults.map((widget) => ({ ...widget })), changed: false };

  const entries = parsed.map(readStoredEntry).filter((entry) => entry !== undefined);
  let changed = false;
  const legacy = entries.find((entry) => entry.id === LEGACY_BRIEFING_ID);
  if (legacy) {
    changed = true;
    const current = entries.find((entry) => entry.id === "daily-briefing");
    if (current) current.enabled = current.enabled || legacy.enabled;
    else entries.push({ ...legacy, id: "daily-briefing" });
  }
  const byId = new Map(entries.filter((entry) => entry.id !== LEGACY_BRIEFING_ID).map((entry) => [entry.id, entry]));
  const merged: DashboardWidgetPreference[] = [];
  for (const known of defaults) {
    const found = byId.get(known.id);
    byId.delete(known.id);
    if (!found) changed = true;
    merged.push({ ...known, enabled: found ? found.enabled : known.enabled, order: found ? found.order : known.order });
  }
  merged.push(...byId.values());
  merged.sort((left, right) => left.order - right.order);
  return { widgets: merged, changed };
}

export function serializeWidgets(widgets: readonly DashboardWidgetPreference[]): string {
  return JSON.stringify(widgets.map(({ id, enabled, order, title, description }) => ({ id, enabled, order, title, description })));
}

const renderedIds = new Set<string>(["daily-briefing", "reply-assistant", "faq-resolved", "calendar-booking", "deal-activity"]);

/**
 * What the dashboard shows, in order. The briefing always comes first whatever its stored order;
 * "website-tool" is a setting only and shows nothing of its own.
 */
export function shownWidgetIds(widgets: readonly DashboardWidgetPreference[], available: readonly string[]): WidgetId[] {
  const offered = new Set(available);
  const shown = widgets
    .filter((widget) => widget.enabled && renderedIds.has(widget.id) && offered.has(widget.id))
    .map((widget) => ({ id: widget.id as WidgetId, order: widget.id === "daily-briefing" ? -1 : widget.order }));
  return shown.sort((left, right) => left.order - right.order).map((widget) => widget.id);
}

export type DropSide = "before" | "after";

/** Moves one widget next to another and numbers the orders from 0 in the new sequence. */
export function moveWidget(
  widgets: readonly DashboardWidgetPreference[],
  movedId: string,
  targetId: string,
  side: DropSide,
): DashboardWidgetPreference[] {
  const moved = widgets.find((widget) => widget.id === movedId);
  if (!moved || movedId === targetId) return renumber(widgets);
  const rest = widgets.filter((widget) => widget.id !== movedId);
  const targetIndex = rest.findIndex((widget) => widget.id === targetId);
  if (targetIndex < 0) return renumber(widgets);
  rest.splice(side === "before" ? targetIndex : targetIndex + 1, 0, moved);
  return renumber(rest);
}

/** Moves one widget a step up or down (keyboard reordering). */
export function stepWidget(widgets: readonly DashboardWidgetPreference[], id: string, step: -1 | 1): DashboardWidgetPreference[] {
  const index = widgets.findIndex((widget) => widget.id === id);
  const target = widgets[index + step];
  if (index < 0 || !target) return [...widgets];
  return moveWidget(widgets, id, target.id, step < 0 ? "before" : "after");
}

function renumber(widgets: readonly DashboardWidgetPreference[]): DashboardWidgetPreference[] {
  return widgets.map((widget, order) => ({ ...widget, order }));
}

/** The drop side is the half of the target row under the pointer. */
export function dropSide(pointerY: number, rowTop: number, rowHeight: number): DropSide {
  return pointerY < rowTop + rowHeight / 2 ? "before" : "after";
}
