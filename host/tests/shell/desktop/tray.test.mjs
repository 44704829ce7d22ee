import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import {
  chooseTrayRow,
  englishMenuTexts,
  pressKeys,
  sleep,
  startHost,
  trayLines,
  trayRows,
  waitFor,
  windowByTitle,
} from "./harness.mjs";

describe("notification-area icon", () => {
  let host;
  let mainWindow;

  before(async () => {
    host = await startHost();
    mainWindow = await windowByTitle("Norva AI");
  });
  after(() => host?.stop());

  const hideMainWindow = async () => {
    await pressKeys(mainWindow, "ctrl+w");
    await waitFor(async () => !(await host.windowVisible()), { what: "the main window to hide" });
  };

  test("shows twelve rows with the three Danish status lines disabled", () => {
    const state = host.menuState();
    assert.equal(state.trayVisible, true);
    assert.equal(state.tray.length, 12);
    assert.deepEqual(trayLines(state), [
      ["Ingen ventende emails", false],
      ["Ingen kladder klar", false],
      ["Agenter: indlæser…", false],
    ]);
    assert.deepEqual(
      state.tray.filter((row) => row !== "—").slice(3).map((row) => [row.id, row.text, row.enabled]),
      [
        ["tray_open", "Åbn Norva", true],
        ["tray_inbox", "Indbakke", true],
        ["tray_tasks", "Opgaver", true],
        ["tray_nav_agents", "AI Kontrolcenter", true],
        ["tray_nav_settings", "Indstillinger…", true],
        ["", "Quit Norva AI", true],
      ],
    );
  });

  test("counter updates write the status lines; empty texts empty them", async () => {
    assert.equal(
      await host.invoke("update_tray_stats", {
        emailsLabel: "3 emails waiting",
        draftsLabel: "No drafts ready",
        agentsLabel: "2/7 agents active",
      }),
      null,
    );
    assert.deepEqual(trayLines(host.menuState()), [
      ["3 emails waiting", false],
      ["No drafts ready", false],
      ["2/7 agents active", false],
    ]);
    await host.invoke("update_tray_stats", { emailsLabel: "", draftsLabel: "", agentsLabel: "" });
    assert.deepEqual(trayLines(host.menuState()), [["", false], ["", false], ["", false]]);
  });

  test("a missing or mistyped counter is rejected before anything changes", async () => {
    const recorded = host.menuStates().length;
    await assert.rejects(
      host.invoke("update_tray_stats", { emailsLabel: "1", draftsLabel: "2" }),
      /`agentsLabel`.*update_tray_stats/,
    );
    await assert.rejects(
      host.invoke("update_tray_stats", { emailsLabel: 1, draftsLabel: "2", agentsLabel: "3" }),
      /`emailsLabel`.*update_tray_stats/,
    );
    assert.equal(host.menuStates().length, recorded);
  });

  test("a language change falls back to the new language's status texts until the next update", async () => {
    await host.invoke("update_tray_stats", { emailsLabel: "4 emails venter", draftsLabel: "1 kladder klar", agentsLabel: "1/7 agenter aktive" });
    await host.invoke("set_menu_texts", { texts: englishMenuTexts });
    assert.deepEqual(trayLines(host.menuState()), [
      ["No emails waiting", false],
      ["No drafts ready", false],
      ["Agents: loading…", false],
    ]);
    assert.equal(host.menuState().tray[4].text, "Open Norva");
    await host.invoke("update_tray_stats", { emailsLabel: "5 emails waiting", draftsLabel: "No drafts ready", agentsLabel: "0/7 agents active" });
    assert.equal(host.menuState().tray[0].text, "5 emails waiting");
  });

  test("the inbox row brings a hidden window back at the inbox", async () => {
    await host.recordEvents();
    await hideMainWindow();
    await chooseTrayRow(host, trayRows.inbox);
    await waitFor(() => host.windowVisible(), { what: "the main window to show" });
    assert.deepEqual(await host.events(), [{ name: "navigate-to", payload: "/inbox" }]);
    assert.equal(await host.invoke("plugin:window|is_focused"), true);
  });

  test("Open Norva from the right button shows the window without changing the screen", async () => {
    await host.recordEvents();
    await hideMainWindow();
    await chooseTrayRow(host, trayRows.open, 3);
    await waitFor(() => host.windowVisible(), { what: "the main window to show" });
    assert.deepEqual(await host.events(), []);
  });

  test("a reminder is shown as a notification from the icon; one without a title or body is refused", async () => {
    await host.invoke("show_notification", { title: "Påmindelse: Ring til Lene", body: "Forfalder kl. 10:00" });
    await assert.rejects(host.invoke("show_notification", { title: "   ", body: "Forfalder i dag" }), /needs a title/);
    await assert.rejects(host.invoke("show_notification", { title: "Påmindelse" }), /`body`.*show_notification/);
    // Without a notification service the message is a balloon over the icon for its 10 s; a click
    // on the icon meanwhile would hit the balloon, so the next test waits until it has gone.
    await sleep(10_500);
  });

  test("Quit from the tray ends the program with code 0 even with the window hidden", { timeout: 60_000 }, async () => {
    await hideMainWindow();
    await chooseTrayRow(host, trayRows.quit);
    const { code } = await host.exit;
    assert.equal(code, 0);
  });
});
