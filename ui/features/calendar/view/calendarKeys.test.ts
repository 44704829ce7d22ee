import { describe, expect, it } from "vitest";
import { calendarKeyAction } from "./calendarKeys";

const press = (key: string, modifiers: { ctrlKey?: boolean; metaKey?: boolean } = {}) => ({ key, ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, ...modifiers });

describe("calendar keys", () => {
  it.each([
    [press("n", { ctrlKey: true }), false, { kind: "new" }],
    [press("N", { metaKey: true }), true, { kind: "new" }],
    [press("t", { ctrlKey: true }), true, { kind: "today" }],
    [press("Escape"), true, { kind: "close" }],
    [press("ArrowLeft"), false, { kind: "move", step: -1 }],
    [press("ArrowRight"), false, { kind: "move", step: 1 }],
    [press("3"), false, { kind: "view", view: "month" }],
    [press("4"), false, { kind: "view", view: "agenda" }],
    // While typing, arrows and digits belong to the text field.
    [press("ArrowLeft"), true, null],
    [press("2"), true, null],
    [press("5"), false, null],
    [press("ArrowLeft", { ctrlKey: true }), false, null],
  ])("%o (typing: %s) does %o", (key, typing, action) => {
    expect(calendarKeyAction(key, typing)).toEqual(action);
  });
});
