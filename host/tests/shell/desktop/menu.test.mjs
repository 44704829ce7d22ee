import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { englishMenuTexts, menuTitled, pressKeys, sleep, startHost, waitFor, windowByTitle } from "./harness.mjs";

describe("application menu", () => {
  let host;
  let mainWindow;

  before(async () => {
    host = await startHost();
    mainWindow = await windowByTitle("Norva AI");
    await host.recordEvents();
  });
  after(() => host?.stop());

  test("starts with the six menus in Danish, ids and accelerators in place", () => {
    const state = host.menuState();
    assert.deepEqual(
      state.menuBar.map((menu) => menu.title),
      ["Norva AI", "Arkiv", "Rediger", "Oversigt", "Vindue", "Hjælp"],
    );
    const view = menuTitled(state, "Oversigt").entries.filter((entry) => entry !== "—");
    assert.deepEqual(
      view.map((entry) => [entry.id, entry.text, entry.shortcut]),
      [
        ["nav_dashboard", "Dashboard", "Ctrl+0"],
        ["nav_inbox", "Indbakke", "Ctrl+1"],
        ["nav_tasks", "Opgaver", "Ctrl+2"],
        ["nav_calendar", "Kalender", "Ctrl+3"],
        ["nav_deals", "Deals", "Ctrl+4"],
        ["nav_agents", "AI Kontrolcenter", "Ctrl+6"],
        ["nav_knowledge", "Vidensbase", "Ctrl+7"],
        ["toggle_sidebar", "Vis/skjul sidebar", "Ctrl+B"],
        ["command_palette", "Søg…", "Ctrl+K"],
      ],
    );
    const application = menuTitled(state, "Norva AI").entries.filter((entry) => entry !== "—");
    assert.deepEqual(
      application.map((entry) => entry.id || entry.text),
      ["About Norva AI", "nav_settings", "nav_ai_settings", "Quit Norva AI"],
    );
    assert.deepEqual(menuTitled(state, "Hjælp").entries, [
      { id: "nav_guides", text: "Norva Guides", shortcut: "", enabled: true },
    ]);
    const everyEntry = state.menuBar.flatMap((menu) => menu.entries).filter((entry) => entry !== "—");
    assert.ok(everyEntry.every((entry) => entry.enabled), "all menu entries are enabled");
  });

  test("accelerators reach the page as navigate-to and app-action events", async () => {
    await pressKeys(mainWindow, "ctrl+1", "ctrl+7", "ctrl+comma", "ctrl+n", "ctrl+b", "ctrl+k", "ctrl+5");
    const events = await waitFor(async () => {
      const received = await host.events();
      return received.length >= 6 && received;
    }, { what: "six menu events" });
    await sleep(300);
    assert.deepEqual(await host.events(), [
      { name: "navigate-to", payload: "/inbox" },
      { name: "navigate-to", payload: "/knowledge" },
      { name: "navigate-to", payload: "/settings" },
      { name: "app-action", payload: "new-draft" },
      { name: "app-action", payload: "toggle-sidebar" },
      { name: "app-action", payload: "command-palette" },
    ], "Ctrl+5 belongs to the page alone");
    assert.equal(events.length, 6);
  });

  test("English texts relabel the whole menu while the toolkit's entries keep their labels", async () => {
    const before = host.menuState();
    assert.equal(await host.invoke("set_menu_texts", { texts: englishMenuTexts }), null);
    const after = host.menuState();

    assert.deepEqual(
      after.menuBar.map((menu) => menu.title),
      ["Norva AI", "File", "Edit", "View", "Window", "Help"],
    );
    assert.equal(menuTitled(after, "File").entries[0].text, "New Draft");
    assert.equal(menuTitled(after, "View").entries[0].text, "Dashboard");
    assert.equal(menuTitled(after, "Norva AI").entries[2].text, "Settings…");
    assert.deepEqual(menuTitled(after, "Edit").entries, menuTitled(before, "Rediger").entries);
    assert.deepEqual(menuTitled(after, "Window").entries, menuTitled(before, "Vindue").entries);
    assert.ok(menuTitled(after, "Edit").entries.some((entry) => entry.text === "&Undo"));
  });

  test("a record without one of the 21 keys is rejected and the menu stays", async () => {
    const recorded = host.menuStates().length;
    const { window: _dropped, ...withoutWindow } = englishMenuTexts;
    await assert.rejects(
      host.invoke("set_menu_texts", { texts: { ...withoutWindow, file: "Datei" } }),
      (error) => /`texts`/.test(error.message) && /set_menu_texts/.test(error.message) && /`window`/.test(error.message),
    );
    await assert.rejects(host.invoke("set_menu_texts", {}), /`texts`.*set_menu_texts/);
    assert.equal(host.menuStates().length, recorded, "nothing was rebuilt");
    assert.equal(host.menuState().menuBar[1].title, "File");
  });

  test("the new menu's accelerators work after relabelling", async () => {
    await host.recordEvents();
    await pressKeys(mainWindow, "ctrl+2");
    await waitFor(async () => (await host.events()).length === 1, { what: "the tasks event" });
    assert.deepEqual(await host.events(), [{ name: "navigate-to", payload: "/tasks" }]);
  });

  test("Quit from the native menu ends the program with code 0", async () => {
    await pressKeys(mainWindow, "ctrl+q");
    const { code } = await host.exit;
    assert.equal(code, 0);
  });
});
