import { describe, expect, it, vi } from "vitest";
import { readDailyBriefing } from "./briefingRecords";
import {
  chooseSpotlight,
  dayPartForHour,
  firstNameOf,
  formatPipelineValue,
  insightTarget,
  isDaytime,
  moreItemCount,
  shownItemCount,
  visibleFocusItems,
} from "./briefingModel";
import { defaultBriefingSettings, readBriefingSettings } from "./briefingSettings";
import { loadBriefing } from "./useDailyBriefing";

const briefing = (raw: object) => readDailyBriefing(raw, undefined, new Date(2026, 11, 15, 9));

describe("greeting", () => {
  it.each([
    [0, "evening", false],
    [4, "evening", false],
    [5, "morning", false],
    [6, "morning", true],
    [11, "morning", true],
    [12, "afternoon", true],
    [17, "afternoon", true],
    [18, "evening", false],
    [23, "evening", false],
  ])("at %i o'clock it is %s (sun shown: %s)", (hour, part, sun) => {
    expect(dayPartForHour(hour)).toBe(part);
    expect(isDaytime(hour)).toBe(sun);
  });

  it.each([
    [{ first_name: "Mette", name: "Anna Berg" }, "Mette"],
    [{ name: "Anna Berg" }, "Anna"],
    [{ name: "  " }, undefined],
    [undefined, undefined],
  ])("the first name of %o is %s", (profile, expected) => {
    expect(firstNameOf(profile)).toBe(expected);
  });
});

describe("spotlight choice by relevance", () => {
  const insight = (type: string) => ({ id: "i", text: "Insight", type });
  const watcher = (priority_level: string) => ({ email_id: "w1", subject: "Tender", sender_name: "Kommune", watcher_names: ["Tender"], priority_level });

  it.each([
    ["a plain insight alone", { insights: [insight("info")] }, "insights", 50],
    ["a high watcher match beats a plain insight", { insights: [insight("info")], watcher_matches: [watcher("high")] }, "watcher", 85],
    ["a high watcher match beats a slow-response insight", { insights: [insight("slow_response")], watcher_matches: [watcher("high")] }, "watcher", 85],
    ["a slow-response insight beats a normal watcher match", { insights: [insight("slow_response")], watcher_matches: [watcher("low")] }, "insights", 80],
    ["a low-health alert beats a competitor insight", { insights: [insight("competitor_mention")], deal_alerts: [{ type: "low_health", title: "Webshop" }] }, "dealAlert", 85],
    ["on a tie the earlier candidate wins", { insights: [insight("info")], pipeline: { total_deals: 2, total_value: 100 } }, "insights", 50],
    ["a valuable pipeline beats a plain insight", { insights: [insight("info")], pipeline: { total_deals: 2, total_value: 50000 } }, "pipeline", 60],
  ])("%s", (_case, raw, kind, score) => {
    expect(chooseSpotlight(briefing(raw), defaultBriefingSettings, true)).toMatchObject({ kind, score });
  });

  it("with CRM hidden, deal alerts, the pipeline and deal insights never appear", () => {
    const raw = {
      insights: [insight("high_value_deals")],
      deal_alerts: [{ type: "low_health", title: "Webshop" }],
      pipeline: { total_deals: 4, total_value: 90000 },
    };
    expect(chooseSpotlight(briefing(raw), defaultBriefingSettings, false)).toBeUndefined();
  });

  it("a switched-off kind is no candidate, and nothing at all gives no card", () => {
    const raw = { insights: [insight("slow_response")], watcher_matches: [watcher("low")] };
    expect(chooseSpotlight(briefing(raw), { ...defaultBriefingSettings, showAIInsights: false }, true)?.kind).toBe("watcher");
    expect(chooseSpotlight(briefing({}), defaultBriefingSettings, true)).toBeUndefined();
  });

  it("a hidden watched e-mail no longer competes", () => {
    const raw = { insights: [insight("info")], watcher_matches: [watcher("high")] };
    expect(chooseSpotlight(briefing(raw), defaultBriefingSettings, true, new Set(["w1"]))?.kind).toBe("insights");
  });

  it.each([
    [{ action: { type: "view_email", email_id: "e1" }, email_ids: ["e2"] }, true, { kind: "email", id: "e1" }],
    [{ action: { type: "view_deal", deal_id: "d1" }, email_id: "e3" }, false, { kind: "email", id: "e3" }],
    [{ email_ids: ["e2"], deal_ids: ["d2"] }, true, { kind: "email", id: "e2" }],
    [{ deal_ids: ["d2"] }, true, { kind: "deal", id: "d2" }],
    [{ type: "hot_deal" }, true, { kind: "deals" }],
    [{ type: "hot_deal" }, false, undefined],
  ])("an insight %o (CRM %s) leads to %o", (raw, showCRM, target) => {
    const [read] = briefing({ insights: [{ text: "x", ...raw }] }).insights;
    expect(insightTarget(read, showCRM)).toEqual(target);
  });
});

describe("today's focus", () => {
  const items = Array.from({ length: 8 }, (_, index) => ({ id: `p${index}`, title: `Item ${index}`, type: index === 2 ? "deal" : "email", email_id: `e${index}` }));

  it("eight items with five chosen: one collapsed, five expanded, and 'Show more (4)'", () => {
    expect(shownItemCount(8, false, 5)).toBe(1);
    expect(shownItemCount(8, true, 5)).toBe(5);
    expect(moreItemCount(8, 5)).toBe(4);
  });

  it("leaves out deal items without CRM and items whose e-mail was hidden, also through the action", () => {
    const read = briefing({ priority_items: [...items, { id: "viaAction", action: { type: "reply", email_id: "e1" } }] }).priority_items;
    const visible = visibleFocusItems(read, false, new Set(["e1"]));
    expect(visible.map((item) => item.id)).toEqual(["p0", "p3", "p4", "p5", "p6", "p7"]);
  });

  it("a plain-text action becomes a view action carrying the item's ids", () => {
    const [item] = briefing({ priority_items: [{ title: "Reply", action: "Open", email_id: "e9", deal_id: "d9" }] }).priority_items;
    expect(item).toMatchObject({ id: "priority-0", type: "email", priority: "medium", action: { label: "Open", type: "view", email_id: "e9", deal_id: "d9" } });
  });
});

describe("pipeline value", () => {
  it.each([
    [2500000, "2.5M"],
    [48000, "48K"],
    [999, "999"],
  ])("%i shows %s in English", (value, shown) => {
    expect(formatPipelineValue(value, "en-US")).toBe(shown);
  });
});

describe("settings and loading", () => {
  it("reads stored settings over the defaults and ignores values out of range", () => {
    expect(readBriefingSettings(JSON.stringify({ priorityItemsCount: 5, showPipeline: false }))).toEqual({ ...defaultBriefingSettings, priorityItemsCount: 5, showPipeline: false });
    expect(readBriefingSettings(JSON.stringify({ priorityItemsCount: 7, showDealAlerts: "no" }))).toEqual(defaultBriefingSettings);
    expect(readBriefingSettings("[broken")).toEqual(defaultBriefingSettings);
  });

  it.each([
    ["a cached, empty briefing is refreshed exactly once", { cached: true }, false, 1],
    ["a fresh empty briefing is taken as it is", { cached: false }, false, 0],
    ["a cached briefing with content is taken as it is", { cached: true, stats: { emails_waiting: 2 } }, false, 0],
    ["a forced load refreshes and never twice", { cached: true }, true, 1],
  ])("%s", async (_case, answer, force, refreshes) => {
    const sources = {
      getDailyBriefing: vi.fn(async () => answer),
      refreshDailyBriefing: vi.fn(async () => ({ ...answer, cached: true })),
      getDrafts: vi.fn(async () => []),
    };
    await loadBriefing(sources, force);
    expect(sources.refreshDailyBriefing).toHaveBeenCalledTimes(refreshes);
  });

  it("the ready-draft count comes from the stored drafts, else the service's figure", async () => {
    const drafts = [
      { status: "draft", incoming_email_id: "e1" },
      { status: "draft", incoming_email_id: "" },
      { status: "sent", incoming_email_id: "e2" },
    ];
    const answer = { stats: { drafts_ready: 9 } };
    const counted = await loadBriefing({ getDailyBriefing: async () => answer, refreshDailyBriefing: async () => answer, getDrafts: async () => drafts }, false);
    expect(counted.stats.drafts_ready).toBe(1);
    const failing = await loadBriefing({ getDailyBriefing: async () => answer, refreshDailyBriefing: async () => answer, getDrafts: () => Promise.reject(new Error("down")) }, false);
    expect(failing.stats.drafts_ready).toBe(9);
  });
});
