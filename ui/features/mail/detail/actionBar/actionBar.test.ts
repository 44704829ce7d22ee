import type { QuickAction } from "../../api";
import { chipTone, fallbackQuickActions, offersCalendar, plainQuickActions } from "./actionBarModel";
import { collapseLevel } from "./collapseLevel";

const action = (id: string, icon = "sparkles", extra: Partial<QuickAction> = {}): QuickAction => ({ action: id, label: id, icon, ...extra });

describe("plain quick-action chips", () => {
  it.each([
    ["tool actions go to their lists", [action("faq_response"), action("schedule"), action("reply")], true, ["reply"]],
    ["FAQ-tool and tool-icon actions too", [action("a", "book-open"), action("b", "globe"), action("c", "file-text"), action("d", "calendar"), action("e", "send", { faq_tool_used: true }), action("f", "send")], true, ["f"]],
    ["deal and customer only with CRM", [action("deal_info"), action("customer"), action("acknowledge")], false, ["acknowledge"]],
    ["deal and customer with CRM", [action("deal_info"), action("customer"), action("acknowledge")], true, ["deal_info", "customer", "acknowledge"]],
    ["at most six, in service order", ["g", "f", "e", "d", "c", "b", "a"].map((id) => action(id)), true, ["g", "f", "e", "d", "c", "b"]],
    ["only faq_response and schedule leave no chip", [action("faq_response", "question"), action("schedule", "calendar")], true, []],
  ])("%s", (_name, actions, showCrm, expected) => {
    expect(plainQuickActions(actions, showCrm).map((entry) => entry.action)).toEqual(expected);
  });

  it("offers the calendar for schedule, booking or a calendar icon, and for the fallback", () => {
    expect(offersCalendar([action("booking")])).toBe(true);
    expect(offersCalendar([action("x", "calendar")])).toBe(true);
    expect(offersCalendar([action("reply")])).toBe(false);
    const fallback = fallbackQuickActions({ acknowledgeReceipt: "Acknowledge receipt", scheduleMeeting: "Schedule meeting" });
    expect(offersCalendar(fallback)).toBe(true);
    expect(plainQuickActions(fallback, true).map((entry) => entry.label)).toEqual(["Acknowledge receipt"]);
  });

  it.each([
    [action("knowledge_response"), "knowledge"],
    [action("document_search"), "knowledge"],
    [action("faq"), "faq"],
    [action("reply", "send", { faq_tool_used: true }), "faq"],
    [action("website_info"), "website"],
    [action("booking"), "calendar"],
    [action("check_availability"), "calendar"],
    [action("customer_info"), "customer"],
    [action("deal"), "deal"],
    [action("create_task"), "task"],
    [action("acknowledge", "thumbs-up"), "neutral"],
  ] as const)("colour of %o is %s", (given, tone) => {
    expect(chipTone(given)).toBe(tone);
  });
});

describe("collapseLevel", () => {
  it.each([
    [800, 0], [580, 0], [579, 1], [480, 1], [479, 2], [400, 2], [399, 3], [340, 3], [339, 4],
    [280, 4], [279, 5], [220, 5], [219, 6], [160, 6], [159, 7], [0, 7],
  ])("width %i gives level %i", (width, level) => {
    expect(collapseLevel(width)).toBe(level);
  });

  it("hides Reply/Forward when the chips need more than one pixel beyond the row beside them", () => {
    // The row beside Reply/Forward is 600 - 80 = 520 wide; 3 chips need their widths and 12.
    expect(collapseLevel(600, [170, 170, 169])).toBe(0); // 521: one pixel over is still fine
    expect(collapseLevel(600, [170, 170, 170])).toBe(1);
    expect(collapseLevel(500, [100])).toBe(1);
  });

  it("folds the quick actions when the chips do not fit the whole bar", () => {
    expect(collapseLevel(600, [200, 200, 189])).toBe(1); // 601
    expect(collapseLevel(600, [200, 200, 190])).toBe(2);
    expect(collapseLevel(500, [300, 300])).toBe(2);
  });
});
