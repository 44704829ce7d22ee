import { inboxKeyAction } from "../inbox/useInboxKeyboard";
import { composerKeyAction } from "./useComposerKeys";

const press = (key: string, modifiers: Partial<Record<"ctrlKey" | "metaKey" | "shiftKey" | "altKey", boolean>> = {}) => ({
  key, ctrlKey: false, metaKey: false, shiftKey: false, altKey: false, ...modifiers,
});

describe("the composer's keys", () => {
  it.each([
    ["Ctrl+Z", press("z", { ctrlKey: true }), "undo"],
    ["Cmd+Z", press("z", { metaKey: true }), "undo"],
    ["Ctrl+Shift+Z (upper-case key)", press("Z", { ctrlKey: true, shiftKey: true }), "redo"],
    ["Ctrl+Enter", press("Enter", { ctrlKey: true }), "send"],
    ["Cmd+R", press("r", { metaKey: true }), "regenerate"],
    ["Ctrl+Shift+R is the browser's hard reload", press("R", { ctrlKey: true, shiftKey: true }), null],
    ["Z alone", press("z"), null],
    ["Ctrl+Alt+Z", press("z", { ctrlKey: true, altKey: true }), null],
  ])("%s", (_name, event, action) => {
    expect(composerKeyAction(event)).toBe(action);
  });
});

describe("the inbox's reply key", () => {
  it("R replies to the selected e-mail, Ctrl+R does not", () => {
    const key = (init: KeyboardEventInit) => new KeyboardEvent("keydown", init);
    expect(inboxKeyAction(key({ key: "r" }))).toBe("replySelected");
    expect(inboxKeyAction(key({ key: "R", shiftKey: true }))).toBe("replySelected");
    expect(inboxKeyAction(key({ key: "r", ctrlKey: true }))).toBeNull();
  });
});
