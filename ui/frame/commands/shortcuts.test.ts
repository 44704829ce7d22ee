import { commandById, commandForAppAction } from "./frameCommands";
import type { FrameContext } from "./frameCommands";
import { keyHintText, usesCommandKey } from "./keyHints";
import { handleShortcutKey } from "./shortcuts";

function fakeContext() {
  return {
    navigate: vi.fn<(path: string) => void>(),
    toggleSidebar: vi.fn<() => void>(),
    openPalette: vi.fn<() => void>(),
    reload: vi.fn<() => void>(),
    focusInboxSearch: vi.fn<() => void>(),
  } satisfies FrameContext;
}

function press(key: string, modifiers: { ctrlKey?: boolean; metaKey?: boolean } = { ctrlKey: true }) {
  return { key, ctrlKey: false, metaKey: false, ...modifiers, preventDefault: vi.fn() };
}

describe("application shortcuts", () => {
  it.each([
    ["0", "/dashboard"],
    ["1", "/inbox"],
    ["2", "/tasks"],
    ["3", "/calendar"],
    ["4", "/deals"],
    ["5", "/customers"],
    ["6", "/agents"],
    ["7", "/knowledge"],
    [",", "/settings"],
  ])("Ctrl+%s goes to %s and suppresses the browser's own handling", (key, path) => {
    const context = fakeContext();
    const event = press(key);
    expect(handleShortcutKey(event, context, { showCRM: true, commandKey: false })).toBe(true);
    expect(context.navigate).toHaveBeenCalledWith(path);
    expect(event.preventDefault).toHaveBeenCalled();
  });

  it.each(["4", "5"])("in email mode Ctrl+%s is consumed but goes nowhere", (key) => {
    const context = fakeContext();
    const event = press(key);
    expect(handleShortcutKey(event, context, { showCRM: false, commandKey: false })).toBe(true);
    expect(event.preventDefault).toHaveBeenCalled();
    expect(context.navigate).not.toHaveBeenCalled();
  });

  it("Ctrl+B toggles the sidebar and Ctrl+K opens the palette; their Shift forms do nothing", () => {
    const context = fakeContext();
    const options = { showCRM: true, commandKey: false };
    handleShortcutKey(press("b"), context, options);
    handleShortcutKey(press("k"), context, options);
    const shifted = [press("B"), press("K")];
    for (const event of shifted) expect(handleShortcutKey(event, context, options)).toBe(false);
    expect(context.toggleSidebar).toHaveBeenCalledTimes(1);
    expect(context.openPalette).toHaveBeenCalledTimes(1);
    expect(shifted[0].preventDefault).not.toHaveBeenCalled();
  });

  it.each([
    ["no modifier", press("1", {}), false],
    ["Command key off Apple", press("1", { metaKey: true }), false],
    ["Ctrl with an unbound key", press("r"), false],
    ["Ctrl+8", press("8"), false],
  ])("ignores %s", (_name, event, commandKey) => {
    const context = fakeContext();
    expect(handleShortcutKey(event, context, { showCRM: true, commandKey })).toBe(false);
    expect(event.preventDefault).not.toHaveBeenCalled();
    expect(context.navigate).not.toHaveBeenCalled();
  });

  it.each([
    ["MacIntel", true],
    ["iPad", true],
    ["Linux x86_64", false],
    ["Win32", false],
    ["", false],
  ])("platform %j uses the Command key: %s", (platform, expected) => {
    expect(usesCommandKey(platform)).toBe(expected);
  });

  it.each([
    ["nav-settings", false, "Ctrl+,"],
    ["open-command-palette", false, "Ctrl+K"],
    ["open-command-palette", true, "⌘K"],
    ["action-toggle-sidebar", true, "⌘B"],
    ["search-emails", false, "/"],
    ["search-emails", true, "/"],
  ])("the hint of %s with the Command key %s reads %s", (id, commandKey, text) => {
    expect(keyHintText(commandById(id).hint!, commandKey)).toBe(text);
  });

  it("uses the Command key instead of Ctrl on Apple systems", () => {
    const context = fakeContext();
    expect(handleShortcutKey(press("1"), context, { showCRM: true, commandKey: true })).toBe(false);
    handleShortcutKey(press("1", { metaKey: true }), context, { showCRM: true, commandKey: true });
    expect(context.navigate).toHaveBeenCalledWith("/inbox");
  });
});

describe("host app actions", () => {
  it.each([
    ["toggle-sidebar", "toggleSidebar", undefined],
    ["command-palette", "openPalette", undefined],
    ["new-draft", "navigate", "/inbox"],
  ] as const)("%s calls %s", (action, method, argument) => {
    const context = fakeContext();
    commandForAppAction(action)?.perform(context);
    expect(context[method]).toHaveBeenCalledTimes(1);
    if (argument) expect(context[method]).toHaveBeenCalledWith(argument);
  });

  it.each(["refresh", "", null, 7])("ignores the unknown action %j", (action) => {
    expect(commandForAppAction(action)).toBeUndefined();
  });
});
