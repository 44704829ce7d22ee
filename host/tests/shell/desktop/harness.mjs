// Runs the real desktop program under the test display (scripts/with-display.sh) with its own
// HOME, XDG folders and application id, and drives its page over the remote-debugging port.
import { spawn } from "node:child_process";
import { readFileSync, rmSync, existsSync } from "node:fs";
import { join } from "node:path";

// The waiting, port, X and user-folder helpers, the binary and puppeteer are the host's desktop tests' own.
import {
  freePort,
  hostBinary,
  newUserDirectories,
  puppeteer,
  repositoryRoot,
  screenshot,
  sleep,
  waitFor,
  xdotool,
} from "../../desktop/harness.mjs";

export { hostBinary, newUserDirectories, repositoryRoot, screenshot, sleep, waitFor, xdotool };

// A fresh user (from newUserDirectories): every folder the program writes to lives under one
// temp directory.
export function isolatedEnvironment(user, applicationId = newApplicationId()) {
  return {
    ...process.env,
    ...user.folders,
    XDG_DATA_DIRS: "/usr/share",
    XDG_CONFIG_DIRS: "/etc/xdg",
    NORVA_APP_ID: applicationId,
    NORVA_API_BASE: "http://127.0.0.1:9/api",
    NORVA_MENU_STATE_LOG: join(user.root, "menu-state.jsonl"),
    NORVA_SHELL_OPEN_LOG: join(user.root, "shell-open.log"),
    QTWEBENGINE_CHROMIUM_FLAGS: "--no-sandbox --disable-gpu",
    QT_QPA_PLATFORM: "xcb",
  };
}

// A page of the program (the app's own page, or a terms window), found among the debugging targets.
async function connectToPage(browser, isWanted) {
  return waitFor(async () => (await browser.pages()).find((page) => isWanted(page.url())), {
    what: "the page on the debugging port",
  });
}

const newApplicationId = () => `test.norva.shell${process.pid}x${Math.random().toString(36).slice(2, 8)}`;

export const eventNames = ["navigate-to", "app-action", "deep-link", "deep-link://new-url"];

export async function startHost({ args = [], applicationId, binary = hostBinary, environment: shared, environmentOverrides = {} } = {}) {
  if (!existsSync(binary)) throw new Error(`${binary} is missing: build the host first`);
  // A host started with another host's environment is the same user starting the program again.
  const user = shared ? undefined : newUserDirectories("norva-shell-");
  const root = user?.root;
  const environment = { ...(shared ?? isolatedEnvironment(user, applicationId)), ...environmentOverrides };
  const port = await freePort();
  const child = spawn(binary, args, {
    env: { ...environment, QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}` },
    cwd: environment.HOME,
    stdio: ["ignore", "pipe", "pipe"],
  });
  const host = {
    root,
    environment,
    child,
    stdout: "",
    stderr: "",
    exit: new Promise((done) => child.on("exit", (code, signal) => done({ code, signal }))),
    logFile: join(environment.XDG_DATA_HOME, environment.NORVA_APP_ID, "logs", "Norva AI.log"),
  };
  child.stdout.on("data", (chunk) => (host.stdout += chunk));
  child.stderr.on("data", (chunk) => (host.stderr += chunk));

  try {
    host.browser = await waitFor(
      () => puppeteer.connect({ browserURL: `http://127.0.0.1:${port}`, defaultViewport: null }),
      { what: "the remote-debugging port" },
    );
    host.page = await connectToPage(host.browser, (url) => url.startsWith("norva-app://"));
    await waitFor(() => host.page.evaluate("typeof window.__NORVA_HOST__?.invoke === 'function'"), {
      what: "the host bridge in the page",
    });
  } catch (error) {
    child.kill("SIGKILL");
    throw new Error(`${error.message}\nhost output:\n${host.stdout}${host.stderr}`);
  }
  // Another page of the program (a terms window), chosen by its address.
  host.openPage = (isWanted) => connectToPage(host.browser, isWanted);

  // Resolves with the host's answer; a rejection becomes an Error carrying the host's text.
  host.invoke = async (command, argumentRecord) => {
    const outcome = await host.page.evaluate(
      (name, record) =>
        window.__NORVA_HOST__.invoke(name, record).then(
          (value) => ({ ok: true, value: value ?? null }),
          (error) => ({ ok: false, error: error instanceof Error ? error.message : String(error) }),
        ),
      command,
      argumentRecord ?? {},
    );
    if (!outcome.ok) throw new Error(outcome.error);
    return outcome.value;
  };

  // Collects every host event the page receives from now on (listeners are added once).
  host.recordEvents = () =>
    host.page.evaluate(`(async () => {
      window.__shellEvents = [];
      if (!window.__shellListening) {
        window.__shellListening = true;
        for (const name of ${JSON.stringify(eventNames)})
          await window.__NORVA_HOST__.listen(name, (payload) => window.__shellEvents.push({ name, payload }));
      }
      return true;
    })()`);
  host.events = () => host.page.evaluate("window.__shellEvents ?? []");

  host.menuStates = () => {
    const path = environment.NORVA_MENU_STATE_LOG;
    if (!existsSync(path)) return [];
    return readFileSync(path, "utf8").trim().split("\n").map((line) => JSON.parse(line));
  };
  host.menuState = () => host.menuStates().at(-1);

  // Another start of the same program by the same user: answers its exit code and output.
  host.startAgain = (againArgs = []) =>
    new Promise((done) => {
      const second = spawn(hostBinary, againArgs, { env: environment, cwd: environment.HOME, stdio: ["ignore", "pipe", "pipe"] });
      let output = "";
      second.stdout.on("data", (chunk) => (output += chunk));
      second.stderr.on("data", (chunk) => (output += chunk));
      second.on("exit", (code) => done({ code, output }));
    });

  host.windowVisible = () => host.invoke("plugin:window|is_visible");

  host.stop = async () => {
    await host.browser?.disconnect().catch(() => {});
    if (child.exitCode === null && child.signalCode === null) {
      child.kill("SIGTERM");
      await Promise.race([host.exit, sleep(5000)]);
      if (child.exitCode === null) child.kill("SIGKILL");
    }
    if (root) rmSync(root, { recursive: true, force: true });
  };
  return host;
}

// The visible top-level X window with this exact title.
export async function windowByTitle(title) {
  return waitFor(
    async () => (await xdotool("search", "--onlyvisible", "--name", `^${title}$`)).split("\n").filter(Boolean)[0],
    { what: `a window titled ${title}` },
  );
}

// Gives the window the keyboard focus (no window manager runs on the test display) and types.
export async function pressKeys(windowId, ...keys) {
  await xdotool("windowfocus", "--sync", windowId);
  for (const key of keys) await xdotool("key", "--clearmodifiers", key);
}

const visibleWindowsOf = async (pid) => {
  try {
    return (await xdotool("search", "--onlyvisible", "--pid", pid)).split("\n").filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
};

// The tray icon is the only icon in the test display's tray (trayer, aligned right). Clicks
// until the program shows a new window (its menu): on a busy machine the icon may not be
// embedded yet, or the menu may take longer than any fixed pause to appear.
export async function clickTrayIcon(host, button = 1) {
  const panel = await windowByTitle("panel");
  const geometry = await xdotool("getwindowgeometry", panel);
  const [, x, y] = geometry.match(/Position: (\d+),(\d+)/);
  const [, width, height] = geometry.match(/Geometry: (\d+)x(\d+)/);
  const before = new Set(await visibleWindowsOf(host.child.pid));
  for (let attempt = 1; ; attempt += 1) {
    await xdotool("mousemove", Number(x) + Number(width) - Number(height) / 2, Number(y) + Number(height) / 2);
    await xdotool("click", button);
    try {
      return await waitFor(
        async () => (await visibleWindowsOf(host.child.pid)).find((window) => !before.has(window)),
        { what: "the tray menu", timeout: 3000 },
      );
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}

// Chooses a tray menu row by keyboard: the status lines are disabled, so the first Down
// lands on "Open", the second on the inbox entry, and so on.
export async function chooseTrayRow(host, enabledRowIndex, button = 1) {
  await clickTrayIcon(host, button);
  for (let step = 0; step <= enabledRowIndex; step += 1) await xdotool("key", "Down");
  await xdotool("key", "Return");
}

export const trayRows = { open: 0, inbox: 1, tasks: 2, agents: 3, settings: 4, quit: 5 };

// Menu texts exactly as the UI sends them for English.
export const englishMenuTexts = {
  settings: "Settings…",
  aiSettings: "AI Settings…",
  file: "File",
  newDraft: "New Draft",
  edit: "Edit",
  view: "View",
  dashboard: "Dashboard",
  inbox: "Inbox",
  tasks: "Tasks",
  calendar: "Calendar",
  deals: "Deals",
  aiControl: "AI Control Center",
  knowledge: "Knowledge",
  toggleSidebar: "Show/Hide Sidebar",
  search: "Search…",
  window: "Window",
  help: "Help",
  openApp: "Open Norva",
  noEmails: "No emails waiting",
  noDrafts: "No drafts ready",
  agentsLoading: "Agents: loading…",
  emailsWaitingTpl: "{count} emails waiting",
  draftsReadyTpl: "{count} drafts ready",
  agentsActiveTpl: "{active}/{total} agents active",
};

export const trayLines = (state) => state.tray.slice(0, 3).map((row) => [row.text, row.enabled]);
export const menuTitled = (state, title) => state.menuBar.find((menu) => menu.title === title);
