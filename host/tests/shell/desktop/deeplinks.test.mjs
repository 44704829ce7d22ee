import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { connect } from "node:net";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { pressKeys, sleep, startHost, waitFor, windowByTitle } from "./harness.mjs";

const callback = "norva://oauth-callback/microsoft?status=ok&token=secret";
const deepLinks = (events) => events.filter((event) => event.name === "deep-link").map((event) => event.payload);
const fullLog = (host) => host.stdout + readFileSync(host.logFile, "utf8");

describe("second start and deep links", () => {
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
  // A hand-over must bring the window back in front of the user, whatever it carried.
  const expectMainWindowInFront = async () => {
    await waitFor(() => host.windowVisible(), { what: "the main window to show" });
    // The window manager hands over focus a moment after the window shows.
    await waitFor(async () => (await host.invoke("plugin:window|is_focused")) === true, { what: "the main window's focus" });
    assert.deepEqual(await host.invoke("plugin:window|get_all_windows"), ["main"]);
  };

  test("a second start without arguments focuses the running window and ends with 0", async () => {
    await hideMainWindow();
    const second = await host.startAgain([]);
    assert.equal(second.code, 0);
    await expectMainWindowInFront();
    await waitFor(() => fullLog(host).includes("Single-instance invocation without deep link (args=1)"), {
      what: "the hand-over log line",
    });
  });

  test("an OAuth callback brings the window forward and reaches the page twice in full while the log keeps only its path", async () => {
    await hideMainWindow();
    await host.recordEvents();
    const second = await host.startAgain([callback]);
    assert.equal(second.code, 0);
    await expectMainWindowInFront();
    await waitFor(async () => deepLinks(await host.events()).length === 2, { what: "two deep-link events" });
    await sleep(300);
    assert.deepEqual(deepLinks(await host.events()), [callback, callback]);
    assert.deepEqual(await host.invoke("plugin:deep-link|get_current"), [callback]);

    const log = fullLog(host);
    assert.match(log, /Single-instance deep link argv: norva:\/\/oauth-callback\/microsoft\n/);
    assert.match(log, /Forwarding deep link URL: norva:\/\/oauth-callback\/microsoft\n/);
    assert.match(log, /Received deep link event \(\d+ bytes\)/);
    for (const secret of ["token", "secret", "status=ok"]) assert.ok(!log.includes(secret), `the log holds "${secret}"`);
    assert.ok(!second.output.includes("secret"));
    assert.ok(!host.stderr.includes("secret"));
  });

  test("an upper-case scheme is forwarded once, through the announcement only", async () => {
    await host.recordEvents();
    const upper = "NORVA://oauth-callback/google?status=ok";
    assert.equal((await host.startAgain([upper])).code, 0);
    await waitFor(async () => deepLinks(await host.events()).length >= 1, { what: "a deep-link event" });
    await sleep(500);
    assert.deepEqual(deepLinks(await host.events()), [upper]);
  });

  test("an argument containing | arrives split: only its first part is forwarded, once", async () => {
    await host.recordEvents();
    assert.equal((await host.startAgain(["norva://oauth-callback/x?a=1|b=2"])).code, 0);
    await waitFor(async () => deepLinks(await host.events()).length >= 1, { what: "a deep-link event" });
    await sleep(500);
    assert.deepEqual(deepLinks(await host.events()), ["norva://oauth-callback/x?a=1"]);
  });

  test("arguments that are no norva address only bring the window forward", async () => {
    await hideMainWindow();
    await host.recordEvents();
    assert.equal((await host.startAgain(["--flag", "https://norva.ai/x"])).code, 0);
    await waitFor(() => fullLog(host).includes("(args=3)"), { what: "the hand-over log line" });
    await expectMainWindowInFront();
    assert.deepEqual(deepLinks(await host.events()), []);
  });
});

// Speaks the hand-over protocol directly: [identifier][length] big-endian, then the text.
function sendFrame(socketPath, identifier, text, declaredLength) {
  const data = Buffer.from(text, "utf8");
  const header = Buffer.alloc(8);
  header.writeUInt32BE(identifier, 0);
  header.writeUInt32BE(declaredLength ?? data.length, 4);
  return new Promise((done, fail) => {
    const socket = connect(socketPath);
    let answer = Buffer.alloc(0);
    socket.on("connect", () => socket.write(Buffer.concat([header, data])));
    socket.on("data", (chunk) => (answer = Buffer.concat([answer, chunk])));
    socket.on("close", () => done(answer));
    socket.on("error", fail);
  });
}

describe("the hand-over socket", () => {
  let host;
  let socketPath;

  before(async () => {
    host = await startHost();
    await host.recordEvents();
    const runtime = host.environment.XDG_RUNTIME_DIR;
    socketPath = join(runtime, readdirSync(runtime).find((name) => name.endsWith(".sock")));
  });
  after(() => host?.stop());

  test("a message with another identifier is answered with 1 and otherwise ignored", async () => {
    const answer = await sendFrame(socketPath, 7, "/tmp|norva|norva://oauth-callback/ignored\0");
    assert.equal(answer.readUInt32BE(0), 1);
    await sleep(500);
    assert.deepEqual(await host.events(), []);
    assert.ok(!fullLog(host).includes("Single-instance"));
  });

  test("an oversized message is dropped and the program keeps answering", async () => {
    const answer = await sendFrame(socketPath, 1542, "x", 0x7fffffff);
    assert.equal(answer.length, 0);
    const accepted = await sendFrame(socketPath, 1542, "/tmp|norva|norva://oauth-callback/direct\0");
    assert.equal(accepted.readUInt32BE(0), 1);
    await waitFor(async () => deepLinks(await host.events()).length === 2, { what: "the deep-link events" });
    assert.deepEqual(deepLinks(await host.events()), ["norva://oauth-callback/direct", "norva://oauth-callback/direct"]);
  });

  test("the socket is open to its own user only", async () => {
    const mode = execFileSync("stat", ["-c", "%a", socketPath]).toString().trim();
    assert.match(mode, /^[67]00$/);
  });
});

describe("a start caused by a deep link", () => {
  let host;

  before(async () => {
    host = await startHost({ args: [callback] });
  });
  after(() => host?.stop());

  test("opens the window normally and records the link without delivering it", async () => {
    await windowByTitle("Norva AI");
    assert.equal(await host.windowVisible(), true);
    assert.deepEqual(await host.invoke("plugin:deep-link|get_current"), [callback]);
    assert.ok(!host.stdout.includes("Forwarding deep link URL"));
    assert.ok(!host.stdout.includes("secret"));
  });
});
