// Shared harness of the browser end-to-end tests: the built UI (ui/dist) served on a free
// loopback port, a fresh local service, and Debian's Chromium driven by playwright-core.
import { createServer } from "node:http";
import { existsSync } from "node:fs";
import { mkdir, readFile, stat } from "node:fs/promises";
import path from "node:path";
import { randomUUID } from "node:crypto";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repositoryRoot = path.resolve(here, "../..");
export const uiDist = path.join(repositoryRoot, "ui", "dist");
export const screenshotDir = path.join(here, "screenshots");
const testServiceModule = path.join(repositoryRoot, "scripts", "test-service.mjs");

const chromiumPath = "/usr/bin/chromium";
const chromiumFlags = [
  "--no-sandbox",
  "--disable-gpu",
  // Containers often give /dev/shm only 64 MB, too little for a renderer.
  "--disable-dev-shm-usage",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

/** Keys the UI reads from its local store (same names as ui/core/session/storageKeys.ts). */
export const storageKeys = {
  token: "token",
  refreshToken: "refresh_token",
  tenantId: "tenant_id",
  userId: "user_id",
  language: "norva_language",
  theme: "norva_theme",
};
export const splashFlagKey = "__norva_splash_shown__";

// ---------------------------------------------------------------- static server for ui/dist

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".webp": "image/webp",
  ".ico": "image/x-icon",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
  ".txt": "text/plain; charset=utf-8",
  ".map": "application/json",
};

export function assertUiBuilt(root = uiDist) {
  if (!existsSync(path.join(root, "index.html"))) {
    throw new Error(`${root}/index.html is missing: build the UI first (cd ui && npm run build)`);
  }
}

/** Resolves a request path inside `root`; null when it would leave it. */
function fileInside(root, requestPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(requestPath);
  } catch {
    return null;
  }
  const resolved = path.resolve(root, "." + path.posix.normalize("/" + decoded));
  return resolved === root || resolved.startsWith(root + path.sep) ? resolved : null;
}

async function isFile(candidate) {
  try {
    return (await stat(candidate)).isFile();
  } catch {
    return false;
  }
}

/**
 * Serves `root` like the host does: files as they are; an extension-less path that is no file
 * gets index.html (so a reload at /login works); any other missing path is 404.
 */
export async function startUiServer(root = uiDist) {
  assertUiBuilt(root);
  const server = createServer(async (request, response) => {
    const { pathname } = new URL(request.url ?? "/", "http://localhost");
    let file = fileInside(root, pathname);
    if (file && !(await isFile(file))) {
      file = path.extname(pathname) === "" ? path.join(root, "index.html") : null;
    }
    if (!file) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("Not found");
      return;
    }
    const body = await readFile(file);
    response
      .writeHead(200, {
        "Content-Type": contentTypes[path.extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-store",
      })
      .end(request.method === "HEAD" ? undefined : body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    stop: () => new Promise((resolve) => server.close(() => resolve())),
  };
}

// ---------------------------------------------------------------- service

export function serviceAvailable() {
  return existsSync(testServiceModule);
}

/** Why tests that need the local service cannot run here, or null when they can. */
export function serviceMissingReason() {
  return serviceAvailable() ? null : "scripts/test-service.mjs is not there yet";
}

async function startLocalService(options) {
  const { startService } = await import(pathToFileURL(testServiceModule).href);
  return startService(options);
}

let signUpCounter = 0;

/** A new account in a new tenant, made through the service's sign-up call. */
export async function signUpThroughApi(apiBase, overrides = {}) {
  signUpCounter += 1;
  const email = `e2e-${Date.now()}-${signUpCounter}-${randomUUID().slice(0, 8)}@example.test`;
  const password = `E2e-${randomUUID()}`;
  const body = {
    email,
    password,
    name: "E2E Tester",
    tenant_name: "E2E Company",
    accept_terms: true,
    terms_version: "1.0",
    ...overrides,
  };
  const response = await fetch(`${apiBase}/auth/signup`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  if (!response.ok) {
    throw new Error(`sign-up failed: ${response.status} ${await response.text()}`);
  }
  const answer = await response.json();
  return {
    email: body.email,
    password: body.password,
    token: answer.token,
    refreshToken: answer.refresh_token ?? null,
    tenantId: answer.tenant_id,
    userId: answer.user_id,
  };
}

// ---------------------------------------------------------------- browser

export function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: chromiumFlags });
}

/**
 * Runs once per page (guarded by a session marker, so reloads keep what the UI did since):
 * the runtime configuration, and the session and preferences the test asked for.
 */
function seedPage({ apiBase, session, language, theme, showSplash, seedMarker, keys, splashKey }) {
  window.__NORVA_CONFIG__ = { apiBase };
  if (sessionStorage.getItem(seedMarker)) return;
  sessionStorage.setItem(seedMarker, "1");
  if (!showSplash) sessionStorage.setItem(splashKey, "true");
  if (session) {
    localStorage.setItem(keys.token, session.token);
    if (session.refreshToken) localStorage.setItem(keys.refreshToken, session.refreshToken);
    localStorage.setItem(keys.tenantId, session.tenantId);
    localStorage.setItem(keys.userId, session.userId);
  }
  if (language) localStorage.setItem(keys.language, language);
  if (theme) localStorage.setItem(keys.theme, theme);
}

/**
 * Starts what a test file needs. `service: false` runs without the local service (the UI then
 * points at a closed port and every request fails as without network).
 */
export async function startHarness({ service = true, demo = false, allowPrivateCrawl = false, serviceArgs = [] } = {}) {
  const ui = await startUiServer();
  let localService = null;
  let browser = null;
  try {
    if (service) localService = await startLocalService({ demo, allowOrigins: [ui.origin], allowPrivateCrawl, extraArgs: serviceArgs });
    browser = await launchBrowser();
  } catch (error) {
    await localService?.stop();
    await ui.stop();
    throw error;
  }
  const apiBase = localService?.apiBase ?? "http://127.0.0.1:9/api";
  const contexts = [];

  async function newPage({ signedIn, language, theme, showSplash = false, colorScheme } = {}) {
    const context = await browser.newContext({
      viewport: { width: 1280, height: 800 },
      colorScheme: colorScheme ?? (theme === "dark" ? "dark" : "light"),
    });
    contexts.push(context);
    await context.addInitScript(seedPage, {
      apiBase,
      session: signedIn ?? null,
      language: language ?? null,
      theme: theme ?? null,
      showSplash,
      seedMarker: "__norva_e2e_seeded__",
      keys: storageKeys,
      splashKey: splashFlagKey,
    });
    const page = await context.newPage();
    page.on("pageerror", (error) => console.error(`[page error] ${error.message}`));
    return page;
  }

  return {
    ui,
    apiBase,
    databasePath: localService?.databasePath,
    uiOrigin: ui.origin,
    browser,
    newPage,
    url: (pathname) => ui.origin + pathname,
    signUp: (overrides) => signUpThroughApi(apiBase, overrides),
    async stop() {
      for (const context of contexts) await context.close().catch(() => {});
      await browser.close().catch(() => {});
      await localService?.stop();
      await ui.stop();
    },
  };
}

/** Writes ui/e2e/screenshots/<name>.png (the folder is not committed) and returns its path. */
export async function screenshot(page, name) {
  await mkdir(screenshotDir, { recursive: true });
  const file = path.join(screenshotDir, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}
