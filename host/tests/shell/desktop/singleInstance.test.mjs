// A second start while the running copy hangs: it must neither hand over nor start a second
// program on the same profile.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { after, before, describe, test } from "node:test";

import { freePort } from "../../desktop/harness.mjs";
import { hostBinary, sleep, startHost, waitFor } from "./harness.mjs";

describe("single instance with a hanging first copy", () => {
  let host;

  before(async () => {
    host = await startHost();
  });
  after(async () => {
    if (host) process.kill(host.child.pid, "SIGCONT");
    await host?.stop();
  });

  test("a second start retries, then ends with a clear message and never starts the web engine", { timeout: 90_000 }, async () => {
    process.kill(host.child.pid, "SIGSTOP");
    // The engine announces its debugging server when it starts, that is when a profile is opened.
    const port = await freePort();
    const second = spawn(hostBinary, ["norva://oauth-callback/microsoft?status=ok&token=secret"], {
      env: { ...host.environment, QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}` },
      cwd: host.environment.HOME,
      stdio: ["ignore", "pipe", "pipe"],
    });
    let output = "";
    second.stdout.on("data", (chunk) => (output += chunk));
    second.stderr.on("data", (chunk) => (output += chunk));
    const ended = new Promise((done) => second.on("exit", (code) => done(code)));
    const code = await Promise.race([ended, sleep(30_000).then(() => "still running")]);
    if (code === "still running") second.kill("SIGKILL");

    assert.equal(code, 1, output);
    assert.match(output, /Norva AI is already running but does not answer\. Close it, or end its process, and start the program again\./);
    assert.equal((output.match(/did not take the hand-over/g) ?? []).length, 3, "three attempts");
    assert.ok(!output.includes("Remote debugging server started"), "the second copy started the web engine");
    assert.ok(!output.includes("secret"), "the deep link's token reached the output");

    // The first copy, woken up, runs on.
    process.kill(host.child.pid, "SIGCONT");
    await waitFor(() => host.invoke("plugin:app|version").then((version) => version === "1.0.3"), { what: "the first copy" });
  });
});
