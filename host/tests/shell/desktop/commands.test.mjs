import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { createServer } from "node:http";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";

import { startHost, waitFor, windowByTitle, xdotool } from "./harness.mjs";

const run = promisify(execFile);

describe("host commands", () => {
  let host;
  let server;
  let termsUrl;

  before(async () => {
    server = createServer((request, response) => {
      response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
      response.end("<!doctype html><title>Terms</title><p>Terms of service</p>");
    });
    await new Promise((done) => server.listen(0, "127.0.0.1", done));
    termsUrl = `http://127.0.0.1:${server.address().port}/terms`;
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    server?.close();
  });

  test("commands this host does not offer are rejected as unknown, and nothing opens", async () => {
    // The exact text: a refusal for another reason (key, permission, arguments) would also
    // name the command.
    for (const command of ["open_auth_session", "native_apple_signin"]) {
      await assert.rejects(host.invoke(command, { request: { url: termsUrl } }), { message: `command ${command} not found` });
    }
    assert.deepEqual(await host.invoke("plugin:window|get_all_windows"), ["main"]);
  });

  test("open_terms_window answers the parse error for what is no absolute address", async () => {
    await assert.rejects(
      host.invoke("open_terms_window", { request: { url: "not a url", title: "Vilkår" } }),
      { message: "Invalid URL: relative URL without a base" },
    );
    assert.deepEqual(await host.invoke("plugin:window|get_all_windows"), ["main"]);
  });

  test("open_terms_window checks its request record before it runs", async () => {
    const cases = [
      [{}, /`request`.*open_terms_window/],
      [{ request: { url: termsUrl } }, /`request`.*open_terms_window.*`title`/],
      [{ request: { url: 7, title: "Vilkår" } }, /`request`.*open_terms_window.*`url`/],
    ];
    for (const [argumentRecord, expected] of cases) {
      await assert.rejects(host.invoke("open_terms_window", argumentRecord), expected);
    }
  });

  test("each call opens a new 800 × 600 window titled as asked, with its own label", async () => {
    assert.equal(await host.invoke("open_terms_window", { request: { url: termsUrl, title: "Vilkår for brug" } }), null);
    assert.equal(await host.invoke("open_terms_window", { request: { url: termsUrl, title: "Vilkår for brug" } }), null);

    const labels = await host.invoke("plugin:window|get_all_windows");
    const terms = labels.filter((label) => label.startsWith("terms-"));
    assert.equal(terms.length, 2);
    assert.notEqual(terms[0], terms[1]);
    for (const label of terms) assert.match(label, /^terms-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);

    const window = await windowByTitle("Vilkår for brug");
    const geometry = await xdotool("getwindowgeometry", window);
    assert.match(geometry, /Geometry: 800x600/);
    const { stdout: hints } = await run("xprop", ["-id", window, "WM_NORMAL_HINTS"]);
    assert.match(hints, /minimum size: 600 by 400/);
  });

  test("the terms page shows the outside page and gets no host bridge", async () => {
    const termsPage = await host.openPage((url) => url === termsUrl);
    await waitFor(() => termsPage.evaluate("document.readyState === 'complete'"), { what: "the terms page" });
    assert.equal(await termsPage.evaluate("document.body.textContent"), "Terms of service");
    assert.equal(await termsPage.evaluate("typeof window.__NORVA_HOST__"), "undefined");
    assert.equal(await termsPage.evaluate("typeof window.qt"), "undefined");
  });
});
