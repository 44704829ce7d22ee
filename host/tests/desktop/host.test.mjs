// The real desktop program under the test display: page, policy, bridge, permissions, links,
// closing, log.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { after, before, describe, test } from "node:test";

import {
  loadFromPage,
  rawChannelCall,
  readText,
  removeUser,
  requestWindowClose,
  sleep,
  startHost,
  waitFor,
  windowIds,
} from "./harness.mjs";

// A loopback server the page may reach (connect-src allows 127.0.0.1) and navigate to.
async function startLoopbackServer() {
  const server = createServer((request, response) => {
    response.setHeader("Access-Control-Allow-Origin", "*");
    response.setHeader("Content-Type", request.url === "/page" ? "text/html" : "application/json");
    response.end(request.url === "/page" ? "<!doctype html><title>outside</title><p>outside</p>" : '{"ok":true}');
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

const policyOf = (page) =>
  page.evaluate(() => {
    const meta = document.head.firstElementChild;
    return {
      isMeta: meta?.tagName === "META" && meta.httpEquiv === "Content-Security-Policy",
      policy: meta?.content ?? "",
      styleNonce: document.querySelector("style[nonce]")?.nonce ?? "",
    };
  });

describe("desktop host", () => {
  let host;
  let loopback;

  before(async () => {
    loopback = await startLoopbackServer();
    host = await startHost();
  });

  after(async () => {
    await host?.stop();
    loopback?.server.close();
    if (host) removeUser(host.user);
  });

  test("the page loads in Danish with its title from the embedded assets", async () => {
    assert.equal(await host.page.title(), "Norva - Din AI-drevne arbejdsassistent");
    const page = await host.page.evaluate(() => ({
      origin: location.origin,
      lang: document.documentElement.lang,
      apiBase: window.__NORVA_CONFIG__?.apiBase,
    }));
    const [served] = await loadFromPage(host.page, ["/"]);
    page.served = served.text;
    assert.equal(page.origin, "norva-app://app");
    assert.equal(page.lang, "da");
    assert.match(page.served, /<html lang="da">/);
    assert.equal(page.apiBase, "http://127.0.0.1:9/api");
  });

  test("assets are served by path, routes fall back to the page, missing files are not found", async () => {
    const script = await host.page.evaluate(() => document.querySelector("script[type=module]").getAttribute("src"));
    const [scriptAnswer, font, route, missing] = await loadFromPage(host.page, [
      script,
      "/fonts/Inter-Regular.woff2",
      "/settings/ai",
      "/assets/does-not-exist.js",
    ]);
    const answers = { script: scriptAnswer, font, route, missing };
    assert.equal(answers.script.status, 200);
    assert.match(answers.script.type, /^text\/javascript/);
    assert.match(answers.font.type, /^font\/woff2/);
    assert.match(answers.route.text, /<title>Norva - Din AI-drevne arbejdsassistent<\/title>/);
    assert.ok(answers.missing.failed || answers.missing.status === 404, JSON.stringify(answers.missing));
  });

  test("every HTML response carries the policy first in head and a fresh nonce", async () => {
    const live = await policyOf(host.page);
    assert.ok(live.isMeta, "the policy is the first element of <head>");
    assert.match(
      live.policy,
      /^default-src 'self'; connect-src 'self' http:\/\/localhost:\* http:\/\/127\.0\.0\.1:\* https:\/\/api\.norva\.ai https:\/\/\*\.norva\.ai wss:\/\/\*\.norva\.ai https:\/\/api\.norva\.app https:\/\/\*\.norva\.app wss:\/\/\*\.norva\.app; img-src 'self' data: https:; style-src 'self' 'unsafe-inline' 'nonce-[A-Za-z0-9+/=]{24}'; script-src 'self' 'unsafe-inline' http:\/\/localhost:\* http:\/\/127\.0\.0\.1:\*( 'sha256-[A-Za-z0-9+/=]{44}'){3}$/,
    );
    assert.ok(live.policy.includes(`'nonce-${live.styleNonce}'`), "the inline style carries the policy's nonce");

    const served = (await loadFromPage(host.page, ["/login", "/login", "/login"])).map(
      ({ text }) => /<style nonce="([^"]+)"/.exec(text)[1],
    );
    assert.equal(new Set([live.styleNonce, ...served]).size, 4, "four loads, four nonces");
  });

  test("a reload and a navigation to a route load the app again, each with a new nonce", async () => {
    const before = await policyOf(host.page);
    for (const navigate of [() => host.page.reload(), () => host.page.goto("norva-app://app/login")]) {
      await navigate();
      await waitFor(() => host.page.evaluate(() => typeof window.__NORVA_HOST__?.invoke === "function"), {
        what: "the bridge after the new load",
      });
      const after = await policyOf(host.page);
      assert.ok(after.isMeta);
      assert.notEqual(after.styleNonce, before.styleNonce);
      assert.equal(await host.invoke("plugin:app|version"), "1.0.3");
      // The page's own style sheet applied again (Tailwind sets the body's margin to 0).
      assert.equal(await host.page.evaluate(() => getComputedStyle(document.body).margin), "0px");
    }
  });

  test("the app page reaches the host; permissions, unknown commands and bad arguments are refused", async () => {
    const cases = [
      ["plugin:app|version", {}, "1.0.3"],
      ["plugin:window|title", {}, "Norva AI"],
      ["plugin:window|create", { label: "x" }, { rejected: "plugin:window|create is not allowed by the permission set" }],
      ["plugin:updater|check", {}, { rejected: "plugin:updater|check is not allowed by the permission set" }],
      ["plugin:process|exit", {}, { rejected: "plugin:process|exit is not allowed by the permission set" }],
      ["open_auth_session", { request: {} }, { rejected: "command open_auth_session not found" }],
      ["plugin:shell|open", {}, { rejected: "invalid argument `path` of command `plugin:shell|open`: missing" }],
      [
        "plugin:shell|open",
        { path: "file:///etc/passwd" },
        { rejected: "refused to open file:///etc/passwd: only http, https, mailto and tel addresses" },
      ],
    ];
    for (const [command, args, expected] of cases) {
      assert.deepEqual(await host.invoke(command, args), expected, command);
    }
    assert.ok(host.isRunning(), "a refused exit leaves the program running");
  });

  test("a host call without the key is refused", async () => {
    for (const key of ["", "00000000000000000000000000000000"]) {
      const answer = await rawChannelCall(host.page, { key, command: "plugin:app|version" });
      assert.deepEqual(answer, { ok: false, result: "host call refused: invalid key" });
    }
    // The bridge itself still works afterwards.
    assert.equal(await host.invoke("plugin:app|version"), "1.0.3");
  });

  test("events from the host reach the page's listeners until they unlisten", async () => {
    const received = await host.page.evaluate(async () => {
      const seen = [];
      const unlisten = await window.__NORVA_HOST__.listen("test-event", (payload) => seen.push(payload));
      await window.__NORVA_HOST__.invoke("plugin:event|emit", { event: "test-event", payload: { n: 1 } });
      await window.__NORVA_HOST__.invoke("plugin:event|emit_to", { target: "main", event: "test-event", payload: "two" });
      for (let waited = 0; seen.length < 2 && waited < 10000; waited += 50) await new Promise((done) => setTimeout(done, 50));
      unlisten();
      await window.__NORVA_HOST__.invoke("plugin:event|emit", { event: "test-event", payload: "after" });
      await new Promise((done) => setTimeout(done, 200));
      return seen;
    });
    assert.deepEqual(received, [{ n: 1 }, "two"]);
  });

  test("a fetch outside connect-src is blocked by the policy; loopback is allowed", async () => {
    const result = await host.page.evaluate(async (loopbackOrigin) => {
      const violations = [];
      document.addEventListener("securitypolicyviolation", (event) =>
        violations.push({ directive: event.violatedDirective, blocked: event.blockedURI }),
      );
      const outside = await fetch("https://example.com/data").then(
        () => "loaded",
        (error) => `failed: ${error}`,
      );
      const local = await fetch(`${loopbackOrigin}/data`).then((response) => response.json());
      await new Promise((done) => setTimeout(done, 100));
      return { outside, local, violations };
    }, loopback.origin);
    assert.match(result.outside, /^failed/);
    assert.deepEqual(result.violations, [{ directive: "connect-src", blocked: "https://example.com/data" }]);
    assert.deepEqual(result.local, { ok: true });
  });

  test('links with target "_blank" to web, mail and phone addresses open outside', async () => {
    await host.page.evaluate(() => {
      const links = [
        ["https://norva.ai/vilkaar?ref=app", "_blank"],
        ["mailto:kontakt@norva.ai", "_blank"],
        ["tel:+4512345678", "_blank"],
        ["ftp://files.example.com/x", "_blank"],
      ];
      for (const [href, target] of links) {
        const anchor = document.createElement("a");
        anchor.href = href;
        anchor.target = target;
        anchor.textContent = href;
        document.body.append(anchor);
        anchor.click();
        anchor.remove();
      }
    });
    const opened = await waitFor(() => {
      const lines = readText(host.shellOpenLog).trim().split("\n").filter(Boolean);
      return lines.length >= 3 && lines;
    });
    await sleep(300);
    assert.deepEqual(readText(host.shellOpenLog).trim().split("\n"), [
      "https://norva.ai/vilkaar?ref=app",
      "mailto:kontakt@norva.ai",
      "tel:+4512345678",
    ]);
    assert.equal(opened.length, 3);
  });

  test("closing the window hides it and the program keeps running", async () => {
    const [windowId] = await waitFor(() => windowIds("Norva AI").then((ids) => ids.length && ids));
    await requestWindowClose(windowId);
    await waitFor(async () => (await windowIds("Norva AI")).length === 0, { what: "the window to be hidden" });
    await sleep(500);
    assert.ok(host.isRunning(), "the process is still running");
    assert.equal(await host.invoke("plugin:window|is_visible"), false);
    assert.deepEqual(await windowIds("Norva AI", { onlyVisible: false }).then((ids) => ids.length > 0), true);
  });

  test("the log goes to the per-user log file under the program's target", async () => {
    const log = readText(host.logFile);
    assert.match(log, /^\[\d{4}-\d\d-\d\d\]\[\d\d:\d\d:\d\d\]\[norva_desktop_lib\]\[INFO\] opening externally: https:\/\/norva\.ai\/vilkaar$/m);
    assert.ok(!log.includes("ref=app"), "addresses are logged without their query");
  });

  test("a link without target \"_blank\" to the web opens outside; the window stays on the app", async () => {
    await host.page.evaluate((address) => {
      const anchor = document.createElement("a");
      anchor.href = address;
      document.body.append(anchor);
      anchor.click();
      anchor.remove();
    }, `${loopback.origin}/page`);
    await waitFor(() => readText(host.shellOpenLog).includes(`${loopback.origin}/page`), { what: "the hand-over" });
    assert.match(host.page.url(), /^norva-app:\/\/app\//);
    assert.equal(await host.page.evaluate(() => typeof window.__NORVA_HOST__?.invoke), "function");
  });
});
