// The signed-in frame inside the real desktop program, pointed at a fresh local service: the UI
// keeps the native menu in its language, native menu and tray choices move the page, and the
// tray's status lines show the counters once signed in.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { after, before, describe, test } from "node:test";

import { startService } from "../../../scripts/test-service.mjs";
import {
  chooseTrayRow, menuTitled, pressKeys, screenshot, startHost, trayLines, trayRows, waitFor, windowByTitle,
} from "../shell/desktop/harness.mjs";
import { newUserDirectories, removeUser, startSecretService } from "./harness.mjs";

async function signUp(apiBase) {
  const email = `desktop-${Date.now()}-${Math.random().toString(36).slice(2, 8)}@example.test`;
  const response = await fetch(`${apiBase}/auth/signup`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({
      email, password: "desktop frame test", name: "Desk Top", tenant_name: "Skrivebord ApS",
      accept_terms: true, terms_version: "1.0",
    }),
  });
  assert.equal(response.status, 201, await response.clone().text());
  const session = await response.json();
  // A signed-in start takes the profile's language: make it English.
  const profile = await fetch(`${apiBase}/auth/profile`, {
    method: "PATCH",
    headers: {
      "Content-Type": "application/json",
      Authorization: `Bearer ${session.token}`,
      "X-Tenant-ID": session.tenant_id,
      "X-User-ID": session.user_id,
    },
    body: JSON.stringify({ language: "en" }),
  });
  assert.equal(profile.status, 200);
  return session;
}

describe("signed-in frame in the desktop program", () => {
  let service;
  let secretService;
  let keyringUser;
  let host;
  let firstRoot;
  let mainWindow;

  const path = () => host.page.evaluate("location.pathname");
  const frameShown = () => host.page.evaluate("Boolean(document.querySelector('[data-testid=signed-in-frame]'))");
  const sidebarCollapsed = () =>
    host.page.evaluate("document.querySelector('aside[data-collapsed]')?.dataset.collapsed");

  before(async () => {
    keyringUser = newUserDirectories("norva-frame-keyring-");
    secretService = await startSecretService(keyringUser);
    service = await startService();
    const session = await signUp(service.apiBase);
    // Signed in through the API: a first start puts the session where the sign-in screen puts
    // it (the Secret Service); the program started again by the same user opens signed in, in
    // the profile's language.
    const environmentOverrides = { NORVA_API_BASE: service.apiBase, DBUS_SESSION_BUS_ADDRESS: secretService.address };
    const first = await startHost({ environmentOverrides });
    firstRoot = first.root;
    await first.invoke("plugin:secure-store|multiSet", {
      entries: [
        ["token", session.token],
        ["refresh_token", session.refresh_token],
        ["tenant_id", session.tenant_id],
        ["user_id", session.user_id],
      ],
    });
    await first.browser.disconnect();
    first.child.kill("SIGTERM");
    await first.exit;
    host = await startHost({ environment: first.environment });
    mainWindow = await windowByTitle("Norva AI");
    await waitFor(frameShown, { timeout: 30000, what: "the signed-in frame" });
  });

  after(async () => {
    await host?.stop();
    await service?.stop();
    secretService?.stop();
    if (keyringUser) removeUser(keyringUser);
    if (firstRoot) rmSync(firstRoot, { recursive: true, force: true });
  });

  test("the tray's status lines show the counters after sign-in", async () => {
    // The briefing and assistant settings are not answered yet, so the counters keep their
    // defaults; that the agents line no longer reads "loading" shows the frame sent them.
    const lines = await waitFor(() => {
      const state = host.menuState();
      return state && trayLines(state)[2][0] === "0/7 agents active" && trayLines(state);
    }, { what: "the English tray counters" });
    assert.deepEqual(lines, [
      ["No emails waiting", false],
      ["No drafts ready", false],
      ["0/7 agents active", false],
    ]);
    assert.equal(menuTitled(host.menuState(), "File").entries[0].text, "New Draft");
  });

  test("native menu accelerators and tray choices move the page", async () => {
    await pressKeys(mainWindow, "ctrl+3");
    await waitFor(async () => (await path()) === "/calendar", { what: "the calendar after Ctrl+3" });
    await pressKeys(mainWindow, "ctrl+n");
    await waitFor(async () => (await path()) === "/inbox", { what: "the inbox after New Draft" });
    // Ctrl+5 has no accelerator: the page's own shortcut handles it.
    await pressKeys(mainWindow, "ctrl+5");
    await waitFor(async () => (await path()) === "/customers", { what: "customers after Ctrl+5" });
    await chooseTrayRow(host, trayRows.tasks);
    await waitFor(async () => (await path()) === "/tasks", { what: "tasks from the tray" });
  });

  test("Ctrl+B toggles the sidebar exactly once and Ctrl+K opens the palette", async () => {
    assert.equal(await sidebarCollapsed(), "true");
    await pressKeys(mainWindow, "ctrl+b");
    await waitFor(async () => (await sidebarCollapsed()) === "false", { what: "the expanded sidebar" });
    await pressKeys(mainWindow, "ctrl+k");
    await waitFor(() => host.page.evaluate("Boolean(document.querySelector('[role=combobox]'))"), {
      what: "the command palette",
    });
    await pressKeys(mainWindow, "Escape");
    assert.equal(await sidebarCollapsed(), "false");
  });

  test("switching the UI to German relabels the native menu and the tray", async () => {
    // By keyboard, as a user would: focus the picker, open it, walk down to Deutsch.
    await host.page.evaluate(() => document.querySelector('[aria-label^="Choose language"]').focus());
    await pressKeys(mainWindow, "Return");
    // The list takes the focus on its first entry once it is open.
    await waitFor(() => host.page.evaluate("document.activeElement?.getAttribute('role') === 'menuitem'"), {
      what: "the language list",
    });
    await pressKeys(mainWindow, "Down", "Down", "Down", "Down", "Return");

    const state = await waitFor(() => {
      const latest = host.menuState();
      return menuTitled(latest, "Datei") && latest;
    }, { what: "the German menu" });
    assert.deepEqual(state.menuBar.map((menu) => menu.title), ["Norva AI", "Datei", "Bearbeiten", "Ansicht", "Fenster", "Hilfe"]);
    assert.equal(menuTitled(state, "Ansicht").entries[1].text, "Posteingang");
    await waitFor(() => {
      const latest = host.menuState();
      return trayLines(latest)[2][0] === "0/7 Agenten aktiv";
    }, { what: "the German tray counters" });
    assert.equal(await host.page.evaluate("document.documentElement.lang"), "de");
    if (process.env.NORVA_DESKTOP_SCREENSHOTS) await screenshot(`${process.env.NORVA_DESKTOP_SCREENSHOTS}/frame-desktop-de.png`);
  });
});
