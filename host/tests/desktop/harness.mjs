// Starts the real desktop program as a fresh user (its own HOME, XDG folders and application id)
// on the test display, and connects puppeteer-core to its web view over remote debugging.
import { execFile, execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { promisify } from "node:util";

const run = promisify(execFile);
export const repositoryRoot = resolve(import.meta.dirname, "../../..");
export const hostBinary = process.env.NORVA_BIN ?? join(repositoryRoot, "build/bin/norva");
// puppeteer-core is a dev dependency of the UI package.
export const puppeteer = createRequire(join(repositoryRoot, "ui/package.json"))("puppeteer-core");

export const sleep = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));

export async function waitFor(check, { timeout = 20000, interval = 100, what = "condition" } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    try {
      last = await check();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what} (last: ${last instanceof Error ? last.message : JSON.stringify(last)})`);
}

export async function freePort() {
  const server = createServer();
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

export function newUserDirectories(prefix = "norva-host-") {
  const root = mkdtempSync(join(tmpdir(), prefix));
  const folders = {
    HOME: join(root, "home"),
    XDG_CONFIG_HOME: join(root, "config"),
    XDG_DATA_HOME: join(root, "data"),
    XDG_CACHE_HOME: join(root, "cache"),
    XDG_RUNTIME_DIR: join(root, "runtime"),
  };
  for (const folder of Object.values(folders)) mkdirSync(folder, { recursive: true, mode: 0o700 });
  return { root, folders };
}

/**
 * Starts build/bin/norva. `user` (from newUserDirectories) lets a second start reuse the same
 * folders, as the same user starting the program again would.
 */
export async function startHost({ user = newUserDirectories(), applicationId, environment = {} } = {}) {
  if (!existsSync(hostBinary)) throw new Error(`${hostBinary} is missing: build the host first`);
  const appId = applicationId ?? `test.norva.host${process.pid}x${Math.random().toString(36).slice(2, 8)}`;
  const port = await freePort();
  const env = {
    ...process.env,
    ...user.folders,
    LANG: "da_DK.UTF-8",
    LANGUAGE: "da",
    NORVA_APP_ID: appId,
    NORVA_API_BASE: "http://127.0.0.1:9/api",
    NORVA_SHELL_OPEN_LOG: join(user.root, "shell-open.log"),
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
    QT_QPA_PLATFORM: "xcb",
    ...environment,
  };
  const child = spawn(hostBinary, [], { env, cwd: user.folders.HOME, stdio: ["ignore", "pipe", "pipe"] });
  const host = {
    user,
    env,
    child,
    output: "",
    exited: new Promise((done) => child.on("exit", (code, signal) => done({ code, signal }))),
    dataDirectory: join(user.folders.XDG_DATA_HOME, appId),
    logFile: join(user.folders.XDG_DATA_HOME, appId, "logs", "Norva AI.log"),
    shellOpenLog: env.NORVA_SHELL_OPEN_LOG,
  };
  child.stdout.on("data", (chunk) => (host.output += chunk));
  child.stderr.on("data", (chunk) => (host.output += chunk));
  host.isRunning = () => child.exitCode === null && child.signalCode === null;

  try {
    host.browser = await waitFor(
      () => puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null }),
      { what: "the remote-debugging port" },
    );
    host.page = await waitFor(
      async () => (await host.browser.pages()).find((page) => page.url().startsWith(env.NORVA_DEV_URL ?? "norva-app://app/")),
      { what: "the app page" },
    );
    await waitFor(() => host.page.evaluate(() => typeof window.__NORVA_HOST__?.invoke === "function"), {
      what: "the host bridge",
    });
  } catch (error) {
    child.kill("SIGKILL");
    throw new Error(`${error.message}\nhost output:\n${host.output}`);
  }

  // Resolves with the host's answer, or with { rejected: text }.
  host.invoke = (command, args) =>
    host.page.evaluate(
      (name, record) => window.__NORVA_HOST__.invoke(name, record).catch((error) => ({ rejected: String(error) })),
      command,
      args ?? {},
    );

  host.stop = async () => {
    await host.browser?.disconnect().catch(() => {});
    if (host.isRunning()) {
      child.kill("SIGTERM");
      await Promise.race([host.exited, sleep(5000)]);
      if (host.isRunning()) child.kill("SIGKILL");
    }
  };
  return host;
}

export function removeUser(user) {
  rmSync(user.root, { recursive: true, force: true });
}

export function readText(path) {
  return existsSync(path) ? readFileSync(path, "utf8") : "";
}

/**
 * Loads paths of the page's own origin from inside the page. XMLHttpRequest, because this engine's
 * fetch() refuses custom schemes. Resolves with { status, type, text } or { failed: true } per path.
 */
export function loadFromPage(page, paths) {
  return page.evaluate(
    (list) =>
      Promise.all(
        list.map(
          (path) =>
            new Promise((resolve) => {
              const request = new XMLHttpRequest();
              request.open("GET", path);
              request.onload = () =>
                resolve({
                  status: request.status,
                  type: request.getResponseHeader("content-type"),
                  text: request.responseText,
                });
              request.onerror = () => resolve({ failed: true });
              request.send();
            }),
        ),
      ),
    paths,
  );
}

/**
 * Sends a host call over the raw web channel, bypassing the bridge, with a key of the caller's
 * choosing: what page code that never saw the real key could try. Resolves with { ok, result }.
 */
export function rawChannelCall(page, { key, command, args = {} }) {
  return page.evaluate(
    (callKey, name, argumentsJson) =>
      new Promise((resolve, reject) => {
        const transport = window.qt.webChannelTransport;
        const previous = transport.onmessage;
        const callId = 900000 + Math.floor(Math.random() * 1000);
        let methods;
        let signals;
        setTimeout(() => reject(new Error("no answer on the web channel")), 5000);
        transport.onmessage = (message) => {
          const data = typeof message.data === "string" ? JSON.parse(message.data) : message.data;
          // Answers to our own ids are not the page channel's: it throws on ids it did not send.
          if (data.id !== "raw-init" && data.id !== "raw-invoke") previous?.call(transport, message);
          if (data.type === 10 && data.id === "raw-init") {
            methods = Object.fromEntries(data.data.norvaHost.methods);
            signals = Object.fromEntries(data.data.norvaHost.signals);
            transport.send(
              JSON.stringify({
                type: 6,
                object: "norvaHost",
                method: methods.invoke,
                args: [callKey, callId, name, argumentsJson],
                id: "raw-invoke",
              }),
            );
          } else if (data.type === 1 && signals && data.signal === signals.replied && data.args[0] === callId) {
            transport.onmessage = previous;
            resolve({ ok: data.args[1], result: JSON.parse(data.args[2])[0] });
          }
        };
        transport.send(JSON.stringify({ type: 3, id: "raw-init" }));
      }),
    key,
    command,
    JSON.stringify(args),
  );
}

export async function xdotool(...args) {
  const { stdout } = await run("xdotool", args.map(String));
  return stdout.trim();
}

// X window ids of top-level windows with this exact title (visible ones only, unless asked).
export async function windowIds(title, { onlyVisible = true } = {}) {
  try {
    const options = onlyVisible ? ["--onlyvisible"] : [];
    return (await xdotool("search", ...options, "--name", `^${title}$`)).split("\n").filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
}

export async function screenshot(path) {
  await run("import", ["-window", "root", path]);
}

/**
 * Asks a window to close the way a window manager does (WM_DELETE_WINDOW), speaking just
 * enough of the X11 protocol; the test display runs no window manager to do it.
 */
export async function requestWindowClose(windowId) {
  const { connect } = await import("node:net");
  const display = (process.env.DISPLAY ?? "").replace(/^:/, "").split(".")[0];
  const socket = connect(`/tmp/.X11-unix/X${display}`);
  await new Promise((done, fail) => {
    socket.once("connect", done);
    socket.once("error", fail);
  });
  let buffered = Buffer.alloc(0);
  const waiters = [];
  const drain = () => {
    while (waiters.length && buffered.length >= waiters[0].bytes) {
      const { bytes, done } = waiters.shift();
      const taken = buffered.subarray(0, bytes);
      buffered = buffered.subarray(bytes);
      done(taken);
    }
  };
  socket.on("data", (chunk) => {
    buffered = Buffer.concat([buffered, chunk]);
    drain();
  });
  const read = (bytes) =>
    new Promise((done) => {
      waiters.push({ bytes, done });
      drain();
    });

  // Connection set-up: little-endian, protocol 11.0, no authorisation.
  const setup = Buffer.alloc(12);
  setup.write("l", 0, "latin1");
  setup.writeUInt16LE(11, 2);
  socket.write(setup);
  const head = await read(8);
  if (head[0] !== 1) throw new Error("the X server refused the connection");
  await read(head.readUInt16LE(6) * 4);

  const internAtom = async (name) => {
    const padded = Math.ceil(name.length / 4) * 4;
    const request = Buffer.alloc(8 + padded);
    request.writeUInt8(16, 0);
    request.writeUInt16LE(2 + padded / 4, 2);
    request.writeUInt16LE(name.length, 4);
    request.write(name, 8, "latin1");
    socket.write(request);
    const reply = await read(32);
    return reply.readUInt32LE(8);
  };
  const protocols = await internAtom("WM_PROTOCOLS");
  const deleteWindow = await internAtom("WM_DELETE_WINDOW");

  // SendEvent of a ClientMessage to the window's own client (event mask 0).
  const request = Buffer.alloc(44);
  request.writeUInt8(25, 0);
  request.writeUInt16LE(11, 2);
  request.writeUInt32LE(Number(windowId), 4);
  request.writeUInt32LE(0, 8);
  request.writeUInt8(33, 12);
  request.writeUInt8(32, 13);
  request.writeUInt32LE(Number(windowId), 16);
  request.writeUInt32LE(protocols, 20);
  request.writeUInt32LE(deleteWindow, 24);
  socket.write(request);

  // A round trip (GetInputFocus) makes sure the server has delivered it.
  const focus = Buffer.alloc(4);
  focus.writeUInt8(43, 0);
  focus.writeUInt16LE(1, 2);
  socket.write(focus);
  await read(32);
  socket.end();
}

/**
 * A Secret Service of the test's own: a private D-Bus session with gnome-keyring on it, so the
 * program's keychain never touches the machine's.
 */
export async function startSecretService(user) {
  const environment = { ...process.env, ...user.folders };
  const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    env: environment,
    stdio: ["ignore", "pipe", "inherit"],
  });
  const address = await new Promise((done, fail) => {
    let output = "";
    bus.stdout.on("data", (chunk) => {
      output += chunk;
      if (output.includes("\n")) done(output.trim());
    });
    bus.once("exit", () => fail(new Error("dbus-daemon ended")));
  });
  const keyring = spawn("gnome-keyring-daemon", ["--foreground", "--unlock", "--components=secrets"], {
    env: { ...environment, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ["pipe", "ignore", "ignore"],
  });
  // --unlock creates the login keyring with this password when there is none.
  keyring.stdin.end("norva-test-keyring");
  await waitFor(
    () =>
      execFileSync(
        "dbus-send",
        ["--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
          "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"],
        { env: { ...environment, DBUS_SESSION_BUS_ADDRESS: address }, encoding: "utf8" },
      ).includes("boolean true"),
    { what: "the Secret Service on the test bus" },
  );
  return {
    address,
    stop() {
      keyring.kill();
      bus.kill();
    },
  };
}
