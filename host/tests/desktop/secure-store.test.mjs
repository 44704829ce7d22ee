// The protected session slot through the page, against a real Secret Service: gnome-keyring in a
// D-Bus session of this test's own.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import {
  newUserDirectories,
  rawChannelCall,
  readText,
  removeUser,
  sleep,
  startHost,
  startSecretService,
} from "./harness.mjs";

// Session values that must never be found on disk or in the log.
const secrets = {
  token: `tok-${Math.random().toString(36).slice(2)}-secret`,
  refresh: `ref-${Math.random().toString(36).slice(2)}-secret`,
};

function filesUnder(folder) {
  const found = [];
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    const stats = statSync(path, { throwIfNoEntry: false });
    if (stats?.isDirectory()) found.push(...filesUnder(path));
    else if (stats?.isFile()) found.push(path);
  }
  return found;
}

const store = (host, operation, args) => host.invoke(`plugin:secure-store|${operation}`, args);

describe("protected session slot", () => {
  let user;
  let secretService;
  let host;

  before(async () => {
    user = newUserDirectories("norva-secure-");
    secretService = await startSecretService(user);
    host = await startHost({ user, environment: { DBUS_SESSION_BUS_ADDRESS: secretService.address } });
  });

  after(async () => {
    await host?.stop();
    secretService?.stop();
    if (user) removeUser(user);
  });

  test("every operation round-trips through the page", async () => {
    assert.equal(await store(host, "clear"), null);
    assert.equal(await store(host, "setItem", { key: "auth_token", value: secrets.token }), null);
    assert.equal(await store(host, "getItem", { key: "auth_token" }), secrets.token);
    assert.equal(await store(host, "getItem", { key: "never_set" }), null);

    await store(host, "multiSet", {
      entries: [
        ["refresh_token", secrets.refresh],
        ["tenant_id", "tenant-1"],
        ["user_id", "user-1"],
      ],
    });
    assert.deepEqual(await store(host, "multiGet", { keys: ["tenant_id", "refresh_token", "nope"] }), [
      ["tenant_id", "tenant-1"],
      ["refresh_token", secrets.refresh],
      ["nope", null],
    ]);
    assert.deepEqual(
      (await store(host, "getAllKeys")).sort(),
      ["auth_token", "refresh_token", "tenant_id", "user_id"],
    );

    await store(host, "removeItem", { key: "user_id" });
    await store(host, "multiRemove", { keys: ["tenant_id"] });
    assert.deepEqual((await store(host, "getAllKeys")).sort(), ["auth_token", "refresh_token"]);
  });

  test("bad argument records are refused before the keychain is touched", async () => {
    assert.deepEqual(await store(host, "setItem", { key: "auth_token" }), {
      rejected: "invalid argument `value` of command `plugin:secure-store|setItem`: missing",
    });
    assert.deepEqual(await store(host, "multiSet", { entries: [["a"]] }), {
      rejected: "invalid argument `entries` of command `plugin:secure-store|multiSet`: `[0]`: expected 2 items, found 1",
    });
    assert.equal(await store(host, "getItem", { key: "auth_token" }), secrets.token);
  });

  test("a page call without the key is refused", async () => {
    const answer = await rawChannelCall(host.page, {
      key: "",
      command: "plugin:secure-store|getItem",
      args: { key: "auth_token" },
    });
    assert.deepEqual(answer, { ok: false, result: "host call refused: invalid key" });
  });

  test("the values outlive a restart and are nowhere on disk in plain text, nor in the log", async () => {
    await host.stop();
    host = await startHost({
      user,
      applicationId: host.env.NORVA_APP_ID,
      environment: { DBUS_SESSION_BUS_ADDRESS: secretService.address },
    });
    assert.equal(await store(host, "getItem", { key: "refresh_token" }), secrets.refresh);
    // Let the web view write out its storage before looking at it.
    await sleep(1500);

    const files = filesUnder(user.root);
    assert.ok(files.some((path) => path.startsWith(join(host.dataDirectory, "webview"))), "the web view stored its data");
    assert.ok(existsSync(host.logFile), "the log file exists");
    for (const path of files) {
      const content = readFileSync(path);
      for (const value of Object.values(secrets)) {
        assert.ok(!content.includes(value), `${value} found in ${path}`);
      }
    }
    assert.ok(!host.output.includes(secrets.token) && !host.output.includes(secrets.refresh));

    assert.equal(await store(host, "clear"), null);
    assert.deepEqual(await store(host, "getAllKeys"), []);
    assert.equal(await store(host, "getItem", { key: "auth_token" }), null);
  });
});
