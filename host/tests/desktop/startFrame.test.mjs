// The first frame of the real desktop program: the host hands the page its theme, language and
// whether the splash has shown, so the page shows the splash without touching Web Storage before
// its first paint. The built UI is served from a loopback development address with one line
// added to index.html that records every storage access, which the test reads afterwards.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize } from "node:path";
import { after, before, describe, test } from "node:test";

import { newUserDirectories, removeUser, repositoryRoot, startHost, waitFor } from "./harness.mjs";

const distRoot = join(repositoryRoot, "ui/dist");

// Runs before any page script: notes each storage access with its time, and whether the splash
// was in the document then; notes the splash's first appearance with the theme it showed.
const recorder = `<script>(() => {
  const record = { touches: [], splash: null };
  window.__startRecord = record;
  const splashShown = () => document.querySelector("[data-testid=splash]");
  for (const name of ["localStorage", "sessionStorage"]) {
    const owner = Object.getOwnPropertyDescriptor(window, name) ? window : Window.prototype;
    const { get } = Object.getOwnPropertyDescriptor(owner, name);
    Object.defineProperty(window, name, {
      configurable: true,
      get() {
        record.touches.push({ name, at: performance.now(), splashInDocument: Boolean(splashShown()) });
        return get.call(window);
      },
    });
  }
  new MutationObserver((changes, observer) => {
    const splash = splashShown();
    if (!splash) return;
    record.splash = { at: performance.now(), theme: splash.dataset.theme };
    observer.disconnect();
  }).observe(document, { childList: true, subtree: true });
})();</script>`;

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml", ".woff2": "font/woff2" };

function serveUi() {
  const index = readFileSync(join(distRoot, "index.html"), "utf8").replace("<head>", `<head>${recorder}`);
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(distRoot, path);
    if (extname(path) && file.startsWith(distRoot) && existsSync(file)) {
      response.writeHead(200, { "Content-Type": types[extname(path)] ?? "application/octet-stream" }).end(readFileSync(file));
    } else if (extname(path)) {
      response.writeHead(404).end();
    } else {
      response.writeHead(200, { "Content-Type": "text/html" }).end(index);
    }
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

const themeButton = 'button[aria-label^="Skift til"]';

// Waits until the start screen is past the splash (or never showed it), then reads the record.
async function startRecord(page) {
  await waitFor(() => page.evaluate((button) => Boolean(document.querySelector(button)) && !document.querySelector("[data-testid=splash]"), themeButton), {
    timeout: 30000,
    what: "the sign-in screen after the splash",
  });
  return page.evaluate(() => ({
    ...window.__startRecord,
    firstPaint: performance.getEntriesByType("paint").find((entry) => entry.name === "first-paint")?.startTime ?? null,
    config: window.__NORVA_CONFIG__,
    language: document.documentElement.lang,
  }));
}

function assertNoStorageBeforeFirstPaint(record) {
  assert.notEqual(record.firstPaint, null, "the page painted");
  // The recorder works: the UI opens its storage once it has painted.
  assert.ok(record.touches.length > 0, "storage was opened at some point");
  const early = record.touches.filter((touch) => touch.at < record.firstPaint);
  assert.deepEqual(early, [], `storage touched before the first paint at ${record.firstPaint} ms`);
}

const readPreferences = (host) => {
  const path = join(host.dataDirectory, "start-preferences.ini");
  return existsSync(path) ? readFileSync(path, "utf8") : "";
};

describe("first frame", () => {
  let server;
  let user;
  let host;

  before(async () => {
    server = await serveUi();
    user = newUserDirectories("norva-start-frame-");
  });

  after(async () => {
    await host?.stop();
    server?.close();
    if (user) removeUser(user);
  });

  const start = (applicationId) =>
    startHost({
      user,
      applicationId,
      environment: { NORVA_DEV_URL: `http://127.0.0.1:${server.address().port}/` },
    });

  test("shows the splash once per run, opens no storage before painting, and remembers theme and language", async () => {
    const applicationId = `test.norva.start${process.pid}`;
    host = await start(applicationId);

    // A first start: the host knows neither value yet; the splash shows.
    let record = await startRecord(host.page);
    assert.deepEqual(record.config, { apiBase: "http://127.0.0.1:9/api", splashShown: false });
    assert.ok(record.splash, "the splash showed");
    assert.ok(record.splash.at >= record.firstPaint, "the static start frame painted before the splash");
    assertNoStorageBeforeFirstPaint(record);

    // The page tells the host what it settled on (the Danish system language, the system theme).
    await waitFor(() => /theme=system/.test(readPreferences(host)) && /language=da/.test(readPreferences(host)), {
      what: "the stored start preferences",
    });

    // A reload in the same run: no splash, the values come from the host.
    await host.page.reload();
    record = await startRecord(host.page);
    assert.deepEqual(record.config, { apiBase: "http://127.0.0.1:9/api", splashShown: true, theme: "system", language: "da" });
    assert.equal(record.splash, null, "no splash on a reload");
    assert.ok(record.touches.every((touch) => touch.at >= record.firstPaint));

    // Only known values are kept; a refused change keeps what was there.
    for (const [args, refusal] of [
      [{ theme: "purple" }, /unknown theme/],
      [{ theme: "dark", language: "fr" }, /unknown language/],
      [{ language: 42 }, /invalid argument `language`/],
    ]) {
      const answer = await host.invoke("set_start_preferences", args);
      assert.match(answer?.rejected ?? "", refusal, JSON.stringify(args));
    }
    assert.match(readPreferences(host), /theme=system/);

    // The user picks the dark theme (system → light → dark) and English on the sign-in screen.
    for (const next of ["lyst", "mørkt"]) await host.page.click(`${themeButton}[aria-label$="${next} tema"]`);
    await host.page.click('button[aria-label^="Vælg sprog"]');
    const english = await waitFor(async () => {
      for (const item of await host.page.$$("[role=menuitem]")) {
        if ((await item.evaluate((element) => element.textContent)).includes("English")) return item;
      }
      return null;
    }, { what: "the English menu item" });
    await english.click();
    await waitFor(() => /theme=dark/.test(readPreferences(host)) && /language=en/.test(readPreferences(host)), {
      what: "the changed start preferences",
    });

    // The next run starts dark and English from the host's values: the splash shows again, and the
    // page opens storage only after the splash is in the document.
    // Fully gone first: the same user's second copy would otherwise hand over to this one.
    await host.stop();
    await host.exited;
    host = await start(applicationId);
    record = await startRecord(host.page);
    assert.deepEqual(record.config, { apiBase: "http://127.0.0.1:9/api", splashShown: false, theme: "dark", language: "en" });
    assert.equal(record.splash?.theme, "dark", "the splash showed dark from its first frame");
    assert.equal(record.language, "en");
    assertNoStorageBeforeFirstPaint(record);
    assert.deepEqual(record.touches.filter((touch) => !touch.splashInDocument), [], "storage touched before the splash rendered");
  });
});
