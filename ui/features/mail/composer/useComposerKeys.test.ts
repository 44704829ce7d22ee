import { fireEvent, renderHook } from "@testing-library/react";
import { inboxKeyAction } from "../inbox/useInboxKeyboard";
import { composerKeyAction, useComposerKeys } from "./useComposerKeys";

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

describe("undo inside text fields", () => {
  it("the notes field keeps its own undo; the draft's editor and the rest of the window use the draft history", () => {
    const handlers = { undo: vi.fn(), redo: vi.fn(), send: vi.fn(), regenerate: vi.fn() };
    const { unmount } = renderHook(() => useComposerKeys(handlers));
    const notes = document.body.appendChild(document.createElement("textarea"));
    const editor = document.body.appendChild(document.createElement("textarea"));
    editor.setAttribute("data-draft-editor", "");
    fireEvent.keyDown(notes, { key: "z", ctrlKey: true });
    expect(handlers.undo).not.toHaveBeenCalled();
    fireEvent.keyDown(notes, { key: "Enter", ctrlKey: true });
    expect(handlers.send).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(editor, { key: "z", ctrlKey: true });
    fireEvent.keyDown(document.body, { key: "Z", ctrlKey: true, shiftKey: true });
    expect(handlers.undo).toHaveBeenCalledTimes(1);
    expect(handlers.redo).toHaveBeenCalledTimes(1);
    unmount();
    notes.remove();
    editor.remove();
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
