// The app's window shows only the app: every way a page can try to leave it, what reaches the
// system's handler, and what a foreign document could learn from the host.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { chmodSync, mkdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { newUserDirectories, puppeteer, readText, removeUser, sleep, startHost, waitFor } from "./harness.mjs";

// A foreign page that looks for the host's channel and, when it finds one, subscribes to every
// signal the host object offers, the way a hostile page would.
const foreignPage = `<!doctype html><title>foreign</title><script>
window.__probe = { transport: false, signals: 0, heard: [] };
function probe() {
  const transport = window.qt && window.qt.webChannelTransport;
  if (!transport) return false;
  window.__probe.transport = true;
  transport.onmessage = (message) => {
    const data = JSON.parse(message.data);
    if (data.type === 10) {
      for (const [, index] of data.data.norvaHost.signals) {
        window.__probe.signals += 1;
        transport.send(JSON.stringify({ type: 7, object: "norvaHost", signal: index }));
      }
    } else if (data.type === 1) {
      window.__probe.heard.push(JSON.stringify(data.args));
    }
  };
  transport.send(JSON.stringify({ type: 3, id: 1 }));
  return true;
}
if (!probe()) { const timer = setInterval(() => probe() && clearInterval(timer), 5); setTimeout(() => clearInterval(timer), 3000); }
</script><p>foreign</p>`;

// Loopback stand-in for the outside web; it remembers every request so that a refused
// navigation is seen to never leave the program.
async function startForeignServer() {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(`${request.method} ${request.url}`);
    response.setHeader("Content-Type", "text/html");
    response.end(foreignPage);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { server, requests, origin: `http://127.0.0.1:${server.address().port}` };
}

// The engine's own way out is QDesktopServices, which runs xdg-open: a stand-in records calls.
function xdgOpenRecorder(root) {
  const folder = join(root, "bin");
  const log = join(root, "xdg-open.log");
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$*" >> '${log}'\n`);
  chmodSync(join(folder, "xdg-open"), 0o755);
  return { folder, log };
}

const lines = (path) => readText(path).split("\n").filter(Boolean);

describe("the app's window", { timeout: 120_000 }, () => {
  let host;
  let foreign;
  let xdgOpen;

  before(async () => {
    foreign = await startForeignServer();
    const user = newUserDirectories();
    xdgOpen = xdgOpenRecorder(user.root);
    host = await startHost({ user, environment: { PATH: `${xdgOpen.folder}:${process.env.PATH}` } });
  });

  after(async () => {
    await host?.stop();
    foreign?.server.close();
    if (host) removeUser(host.user);
  });

  // A window the page opens leaves puppeteer's view of the page stale: connect afresh.
  const reconnect = async () => {
    await host.browser.disconnect();
    host.browser = await puppeteer.connect({ browserURL: `http://${host.env.QTWEBENGINE_REMOTE_DEBUGGING}`, defaultViewport: null });
    host.page = (await host.browser.pages()).find((candidate) => candidate.url().startsWith("norva-app://app/")) ?? (await host.browser.pages())[0];
  };

  // Each case starts on the app, whatever the one before left behind.
  const backToTheApp = async () => {
    if (host.page.url().startsWith("norva-app://app/")) return;
    await host.page.goto("norva-app://app/");
    await waitFor(() => host.page.evaluate(() => typeof window.__NORVA_HOST__?.invoke === "function"), { what: "the bridge" });
  };

  const stillOnTheApp = async (what) => {
    assert.match(host.page.url(), /^norva-app:\/\/app\//, what);
    assert.equal(await host.page.evaluate(() => typeof window.__NORVA_HOST__?.invoke), "function", what);
  };

  test("stays on the app whatever the page tries; only followed web and mail links leave, through the shell", async () => {
    const page = `${foreign.origin}/page`;
    const attempts = [
      ["link without target", `(url) => { const a = document.createElement("a"); a.href = url; document.body.append(a); a.click(); a.remove(); }`, page + "?from=link"],
      ["location.assign", `(url) => location.assign(url)`, page + "?from=assign"],
      ["form post", `(url) => { const f = document.createElement("form"); f.method = "post"; f.action = url; document.body.append(f); f.submit(); }`, page + "?from=form"],
      ["meta refresh", `(url) => { const m = document.createElement("meta"); m.httpEquiv = "refresh"; m.content = "0;url=" + url; document.head.append(m); }`, page + "?from=refresh"],
      ["file: link", `(url) => { const a = document.createElement("a"); a.href = url; document.body.append(a); a.click(); a.remove(); }`, "file:///etc/hostname"],
      ["data: navigation", `(url) => location.assign(url)`, "data:text/html,<p>data</p>"],
      ["javascript: link", `(url) => { const a = document.createElement("a"); a.href = url; a.target = "_blank"; document.body.append(a); a.click(); a.remove(); }`, "javascript:void(0)"],
      ["100 kB link", `(url) => { const a = document.createElement("a"); a.href = url; document.body.append(a); a.click(); a.remove(); }`, `${page}?long=${"a".repeat(100_000)}`],
      ["mailto link", `(url) => { const a = document.createElement("a"); a.href = url; document.body.append(a); a.click(); a.remove(); }`, "mailto:kontakt@norva.ai"],
    ];
    for (const [what, attempt, url] of attempts) {
      await host.page.evaluate(`(${attempt})(${JSON.stringify(url)})`);
      await sleep(700);
      await stillOnTheApp(what);
    }
    await host.page.evaluate((url) => setTimeout(() => window.open(url), 0), page + "?from=open");
    await sleep(700);
    await reconnect();
    await stillOnTheApp("window.open");
    // The debugging port runs page code as if the user had clicked, and a script's location
    // change cannot be told from a followed link: these leave through the shell. Nothing else
    // does, and nothing ever reached the foreign server.
    assert.deepEqual(lines(host.shellOpenLog), [
      page + "?from=link",
      page + "?from=assign",
      "mailto:kontakt@norva.ai",
      page + "?from=open",
    ]);
    assert.deepEqual(foreign.requests, []);
    assert.ok(host.isRunning());
  });

  test("addresses of unknown schemes open nothing, with or without a target", async () => {
    await backToTheApp();
    const before = lines(host.shellOpenLog).length;
    for (const target of ["", "_blank"]) {
      await host.page.evaluate((links, linkTarget) => {
        for (const href of links) {
          const anchor = document.createElement("a");
          anchor.href = href;
          anchor.target = linkTarget;
          document.body.append(anchor);
          anchor.click();
          anchor.remove();
        }
      }, ["smb://server/share", "search-ms:query=invoice", "ms-settings:privacy", "norva-test-handler:run", "file:///etc/hostname"], target);
    }
    await sleep(1500);
    await stillOnTheApp("unknown schemes");
    assert.deepEqual(lines(xdgOpen.log), [], "the system was asked to open something");
    assert.equal(lines(host.shellOpenLog).length, before);
  });

  test("hostile addresses are refused by the shell without harm", async () => {
    await backToTheApp();
    const cases = [
      "https://norva.ai/x\r\nX-Injected: 1",
      "https://norva.ai/x\nsecond",
      `https://norva.ai/?q=${"a".repeat(100_000)}`,
      "javascript:alert(1)",
      "data:text/html,<p>x</p>",
      "file:///etc/passwd",
      "smb://server/share",
    ];
    for (const path of cases) {
      const answer = await host.invoke("plugin:shell|open", { path });
      assert.match(answer?.rejected ?? "", /^refused to open /, JSON.stringify(path.slice(0, 40)));
      assert.ok(!answer.rejected.includes("\n") && answer.rejected.length < 400, "the refusal stays one short line");
    }
    const log = readText(host.logFile);
    assert.ok(!log.includes("X-Injected") && !log.includes("aaaaaaaaaa".repeat(100)), "the log holds the hostile input");
    assert.ok(host.isRunning());
  });

  test("a foreign document never enters the window, not even through the debugging port; deep links reach only the app", async () => {
    await backToTheApp();
    const callback = "norva://oauth-callback/microsoft?status=ok&token=secret";
    await host.page.goto(`${foreign.origin}/page?from=devtools`).catch(() => {});
    await sleep(700);
    await stillOnTheApp("a navigation from the debugging port");
    assert.deepEqual(foreign.requests, []);
    // Were the foreign page shown, its probe (see foreignPage) would hear the host's events.
    assert.equal(await host.page.evaluate(() => typeof window.__probe), "undefined");

    await host.page.evaluate(() => {
      window.__heard = [];
      return window.__NORVA_HOST__.listen("deep-link", (payload) => window.__heard.push(payload));
    });
    const second = spawn(host.child.spawnfile, [callback], { env: host.env, cwd: host.env.HOME, stdio: "ignore" });
    await new Promise((done) => second.on("exit", done));
    await sleep(1000);
    assert.deepEqual(await host.page.evaluate(() => window.__heard), [callback, callback]);
  });
});
