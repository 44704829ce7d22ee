// The signed-in frame inside the real desktop program, pointed at a fresh local service: the UI
// keeps the native menu in its language, native menu and tray choices move the page, and the
// tray's status lines show the counters once signed in.
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { createServer } from "node:http";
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

// The tray counters come from the daily briefing and the assistant settings, which the local
// service does not answer yet. Without an answer the tray shows its defaults, which are the same
// lines a frame that never asked would leave: so this loopback proxy answers both with counts no
// default can produce and passes everything else on to the service.
const trayAnswers = {
  "/api/daily-briefing": { stats: { emails_waiting: 3, drafts_ready: 2 } },
  "/api/morning-ready/settings": {
    tools: Object.fromEntries(["faq", "calendar", "customer", "deal", "knowledge", "website", "tasks"].map((name, index) => [name, { enabled: index < 2 }])),
  },
};

async function startTrayProxy(serviceOrigin) {
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, serviceOrigin).pathname;
    const cors = {
      "Access-Control-Allow-Origin": request.headers.origin ?? "*",
      "Access-Control-Allow-Headers": request.headers["access-control-request-headers"] ?? "*",
      "Access-Control-Allow-Methods": "GET, OPTIONS",
    };
    if (path in trayAnswers) {
      if (request.method === "OPTIONS") response.writeHead(204, cors).end();
      else response.writeHead(200, { ...cors, "Content-Type": "application/json" }).end(JSON.stringify(trayAnswers[path]));
      return;
    }
    const chunks = [];
    for await (const chunk of request) chunks.push(chunk);
    const { host: _host, connection: _connection, ...headers } = request.headers;
    const answer = await fetch(new URL(request.url, serviceOrigin), {
      method: request.method,
      headers,
      body: chunks.length > 0 ? Buffer.concat(chunks) : undefined,
    });
    const answerHeaders = Object.fromEntries([...answer.headers].filter(([name]) => !["content-encoding", "content-length", "transfer-encoding", "connection"].includes(name)));
    response.writeHead(answer.status, answerHeaders).end(Buffer.from(await answer.arrayBuffer()));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { apiBase: `http://127.0.0.1:${server.address().port}/api`, stop: () => new Promise((done) => server.close(done)) };
}

describe("signed-in frame in the desktop program", () => {
  let service;
  let secretService;
  let keyringUser;
  let host;
  let trayProxy;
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
    trayProxy = await startTrayProxy(service.origin);
    const environmentOverrides = { NORVA_API_BASE: trayProxy.apiBase, DBUS_SESSION_BUS_ADDRESS: secretService.address };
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
    await trayProxy?.stop();
    await service?.stop();
    secretService?.stop();
    if (keyringUser) removeUser(keyringUser);
    if (firstRoot) rmSync(firstRoot, { recursive: true, force: true });
  });

  test("the tray's status lines show the counters after sign-in", async () => {
    const lines = await waitFor(() => {
      const state = host.menuState();
      return state && trayLines(state)[2][0] === "2/7 agents active" && trayLines(state);
    }, { what: "the English tray counters" });
    assert.deepEqual(lines, [
      ["3 emails waiting", false],
      ["2 drafts ready", false],
      ["2/7 agents active", false],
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
    // One step at a time, checked, so that a busy machine cannot swallow or reorder a key.
    const focusedEntry = () => host.page.evaluate("document.activeElement?.textContent?.trim()");
    for (let step = 0; step < 8 && !(await focusedEntry())?.includes("Deutsch"); step++) {
      const before = await focusedEntry();
      await pressKeys(mainWindow, "Down");
      await waitFor(async () => (await focusedEntry()) !== before, { what: "the next language" });
    }
    assert.match(await focusedEntry(), /Deutsch/);
    await pressKeys(mainWindow, "Return");

    const state = await waitFor(() => {
      const latest = host.menuState();
      return menuTitled(latest, "Datei") && latest;
    }, { what: "the German menu" });
    assert.deepEqual(state.menuBar.map((menu) => menu.title), ["Norva AI", "Datei", "Bearbeiten", "Ansicht", "Fenster", "Hilfe"]);
    assert.equal(menuTitled(state, "Ansicht").entries[1].text, "Posteingang");
    await waitFor(() => {
      const latest = host.menuState();
      return trayLines(latest)[0][0] === "3 E-Mails warten" && trayLines(latest)[2][0] === "2/7 Agenten aktiv";
    }, { what: "the German tray counters" });
    assert.equal(await host.page.evaluate("document.documentElement.lang"), "de");
    if (process.env.NORVA_DESKTOP_SCREENSHOTS) await screenshot(`${process.env.NORVA_DESKTOP_SCREENSHOTS}/frame-desktop-de.png`);
  });
});
