import { describe, expect, it } from "vitest";
import { widgetLabelTexts } from "../texts";
import {
  defaultWidgetIds,
  defaultWidgets,
  dropSide,
  mergeWidgetPreferences,
  moveWidget,
  shownWidgetIds,
  stepWidget,
  type DashboardWidgetPreference,
  type WidgetId,
} from "./widgetPreferences";

const allIds: WidgetId[] = ["daily-briefing", "reply-assistant", "faq-resolved", "website-tool", "calendar-booking", "deal-activity"];
const defaults = defaultWidgets(widgetLabelTexts.en, allIds);
const stored = (entries: Partial<DashboardWidgetPreference>[]) => JSON.stringify(entries);
const summary = (widgets: DashboardWidgetPreference[]) => widgets.map((widget) => `${widget.id}:${widget.enabled ? "on" : "off"}:${widget.order}`);

describe("the default widgets", () => {
  it("are every known widget, enabled, in the order daily briefing to deal activity", () => {
    expect(summary(defaultWidgets(widgetLabelTexts.en))).toEqual([
      "daily-briefing:on:0",
      "reply-assistant:on:1",
      "faq-resolved:on:2",
      "website-tool:on:3",
      "calendar-booking:on:4",
      "deal-activity:on:5",
    ]);
    expect(shownWidgetIds(defaultWidgets(widgetLabelTexts.en), defaultWidgetIds)).toEqual([
      "daily-briefing", "reply-assistant", "faq-resolved", "calendar-booking", "deal-activity",
    ]);
  });
});

describe("reading the stored widget list", () => {
  it.each([
    ["nothing stored", null],
    ["unreadable text", "{not json"],
    ["not a list", JSON.stringify({ id: "daily-briefing" })],
  ])("%s counts as the defaults and is not written back", (_case, value) => {
    const merged = mergeWidgetPreferences(value, defaults);
    expect(summary(merged.widgets)).toEqual(summary(defaults));
    expect(merged.changed).toBe(false);
  });

  it("a list lacking deal-activity gains it at its default place and asks to be written back", () => {
    const withoutDeals = defaults.filter((widget) => widget.id !== "deal-activity").map(({ id, enabled, order }) => ({ id, enabled, order }));
    withoutDeals[1].enabled = false;
    const merged = mergeWidgetPreferences(stored(withoutDeals), defaults);
    expect(merged.changed).toBe(true);
    expect(summary(merged.widgets)).toEqual([
      "daily-briefing:on:0",
      "reply-assistant:off:1",
      "faq-resolved:on:2",
      "website-tool:on:3",
      "calendar-booking:on:4",
      "deal-activity:on:5",
    ]);
  });

  it("a complete list keeps its own order and is not written back", () => {
    const reordered = allIds.map((id, index) => ({ id, enabled: true, order: allIds.length - index }));
    const merged = mergeWidgetPreferences(stored(reordered), defaults);
    expect(merged.changed).toBe(false);
    expect(merged.widgets.map((widget) => widget.id)).toEqual([...allIds].reverse());
  });

  it.each([
    ["switched off under the old id", [{ id: "morning-briefing", enabled: false, order: 0 }], false],
    ["switched on under the old id", [{ id: "morning-briefing", enabled: true, order: 0 }], true],
    ["off under the new id but on under the old", [{ id: "daily-briefing", enabled: false, order: 0 }, { id: "morning-briefing", enabled: true, order: 0 }], true],
  ])("the old briefing id is migrated when %s", (_case, entries, enabled) => {
    const merged = mergeWidgetPreferences(stored(entries), defaults);
    expect(merged.changed).toBe(true);
    expect(merged.widgets.some((widget) => widget.id === "morning-briefing")).toBe(false);
    expect(merged.widgets.find((widget) => widget.id === "daily-briefing")?.enabled).toBe(enabled);
  });

  it("ids this program does not know keep their values, order 999 when they have none", () => {
    const merged = mergeWidgetPreferences(stored([...defaults, { id: "future-widget", enabled: false }]), defaults);
    expect(merged.widgets.at(-1)).toMatchObject({ id: "future-widget", enabled: false, order: 999 });
  });
});

describe("what the dashboard shows", () => {
  it("keeps the briefing first even when the user moved it last", () => {
    const moved = moveWidget(defaults, "daily-briefing", "deal-activity", "after");
    expect(moved.at(-1)?.id).toBe("daily-briefing");
    expect(shownWidgetIds(moved, allIds)[0]).toBe("daily-briefing");
  });

  it("shows neither the website setting nor switched-off or unavailable widgets", () => {
    const widgets = defaults.map((widget) => (widget.id === "faq-resolved" ? { ...widget, enabled: false } : widget));
    expect(shownWidgetIds(widgets, allIds)).toEqual(["daily-briefing", "reply-assistant", "calendar-booking", "deal-activity"]);
    expect(shownWidgetIds(widgets, ["daily-briefing", "calendar-booking"])).toEqual(["daily-briefing", "calendar-booking"]);
  });
});

describe("reordering", () => {
  it.each([
    ["calendar-booking", "reply-assistant", "before", ["daily-briefing", "calendar-booking", "reply-assistant", "faq-resolved", "website-tool", "deal-activity"]],
    ["daily-briefing", "faq-resolved", "after", ["reply-assistant", "faq-resolved", "daily-briefing", "website-tool", "calendar-booking", "deal-activity"]],
    ["reply-assistant", "reply-assistant", "before", allIds],
  ] as const)("moving %s %s → %s renumbers from 0", (moved, target, side, expected) => {
    const result = moveWidget(defaults, moved, target, side === "before" ? "before" : "after");
    expect(result.map((widget) => widget.id)).toEqual(expected);
    expect(result.map((widget) => widget.order)).toEqual([0, 1, 2, 3, 4, 5]);
  });

  it("steps a widget with the keyboard and stops at the ends", () => {
    expect(stepWidget(defaults, "reply-assistant", -1).map((widget) => widget.id).slice(0, 2)).toEqual(["reply-assistant", "daily-briefing"]);
    expect(stepWidget(defaults, "daily-briefing", -1).map((widget) => widget.id)).toEqual(allIds);
  });

  it.each([
    [110, "before"],
    [149, "before"],
    [150, "after"],
    [190, "after"],
  ])("a pointer at y=%i over a row from 100 to 200 drops %s it", (pointer, side) => {
    expect(dropSide(pointer, 100, 100)).toBe(side);
  });
});
