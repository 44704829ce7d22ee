import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, test } from "node:test";
import { promisify } from "node:util";

import { hostBinary, isolatedEnvironment, newUserDirectories, startHost, waitFor, windowByTitle } from "./harness.mjs";

const run = promisify(execFile);

async function defaultHandler(environment) {
  const { stdout } = await run("xdg-mime", ["query", "default", "x-scheme-handler/norva"], { env: environment });
  return stdout.trim();
}

const desktopEntry = (host) =>
  readFileSync(join(host.environment.XDG_DATA_HOME, "applications", `${host.environment.NORVA_APP_ID}.desktop`), "utf8");

describe("URL scheme registration", () => {
  const started = [];
  const temporary = [];
  after(async () => {
    for (const host of started) await host.stop();
    for (const folder of temporary) rmSync(folder, { recursive: true, force: true });
  });

  test("makes the program the user's handler of norva addresses", async () => {
    const host = await startHost();
    started.push(host);
    const mimeApps = join(host.environment.XDG_CONFIG_HOME, "mimeapps.list");
    await waitFor(() => readFileSync(mimeApps, "utf8").includes("x-scheme-handler/norva="), { what: "mimeapps.list" });

    assert.equal(await defaultHandler(host.environment), `${host.environment.NORVA_APP_ID}.desktop`);
    const entry = desktopEntry(host);
    assert.match(entry, /^MimeType=x-scheme-handler\/norva;$/m);
    assert.ok(entry.split("\n").includes(`Exec="${hostBinary}" %u`), entry);

    // The entry's icon is installed with it, and the window shows the same icon.
    assert.ok(entry.split("\n").includes(`Icon=${host.environment.NORVA_APP_ID}`), entry);
    for (const size of [32, 128, 256]) {
      const icon = readFileSync(join(host.environment.XDG_DATA_HOME, "icons/hicolor", `${size}x${size}`, "apps", `${host.environment.NORVA_APP_ID}.png`));
      assert.equal(icon.subarray(1, 4).toString("latin1"), "PNG");
      assert.equal(icon.readUInt32BE(16), size, "width");
    }
    const window = await windowByTitle("Norva AI");
    const { stdout: iconProperty } = await run("xprop", ["-id", window, "_NET_WM_ICON"]);
    assert.match(iconProperty, /Icon \(32 x 32\)/);
  });

  test("keeps the user's other defaults and follows a moved program", async () => {
    const user = newUserDirectories("norva-shell-");
    temporary.push(user.root);
    const first = await startHost({ environment: isolatedEnvironment(user) });
    started.push(first);
    const mimeApps = join(first.environment.XDG_CONFIG_HOME, "mimeapps.list");
    await waitFor(() => readFileSync(mimeApps, "utf8").includes("x-scheme-handler/norva="), { what: "mimeapps.list" });
    await first.stop();

    const moved = mkdtempSync(join(tmpdir(), "norva moved "));
    temporary.push(moved);
    const movedBinary = join(moved, "norva");
    copyFileSync(hostBinary, movedBinary);
    await run("chmod", ["+x", movedBinary]);
    writeFileSync(mimeApps, "[Default Applications]\ntext/html=browser.desktop\nx-scheme-handler/norva=old.desktop\n");

    const again = await startHost({ binary: movedBinary, environment: first.environment });
    started.push(again);
    await waitFor(() => desktopEntry(again).includes(moved), { what: "the rewritten desktop entry" });
    assert.ok(desktopEntry(again).split("\n").includes(`Exec="${movedBinary}" %u`));
    assert.equal(
      readFileSync(mimeApps, "utf8"),
      `[Default Applications]\ntext/html=browser.desktop\nx-scheme-handler/norva=${again.environment.NORVA_APP_ID}.desktop\n`,
    );
  });

  test("a failed registration is logged and the program starts anyway", async () => {
    const host = await startHost({ environmentOverrides: { XDG_CONFIG_HOME: "/proc/norva-cannot-write-here" } });
    started.push(host);
    assert.equal(await host.invoke("plugin:app|version"), "1.0.3");
    assert.match(host.stdout, /\[ERROR\] Failed to register deep link protocols: /);
  });
});
