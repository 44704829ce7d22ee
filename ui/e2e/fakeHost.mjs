// The test plays the desktop host in a plain browser: the page's host bridge
// (window.__NORVA_HOST__) records what the UI asks the host to open and lets the test deliver
// host events such as "deep-link", as the real host does after a "norva://" address arrives.

function installHostBridge() {
  const handlers = new Map();
  const secureFamily = "plugin:secure-store|";
  // The secure slot lives in the page's local storage here, so seeded sessions keep working.
  const secureStore = {
    getItem: ({ key }) => localStorage.getItem(key),
    setItem: ({ key, value }) => localStorage.setItem(key, value),
    removeItem: ({ key }) => localStorage.removeItem(key),
    getAllKeys: () => Object.keys(localStorage),
    multiGet: ({ keys }) => keys.map((key) => [key, localStorage.getItem(key)]),
    multiSet: ({ entries }) => entries.forEach(([key, value]) => localStorage.setItem(key, value)),
    multiRemove: ({ keys }) => keys.forEach((key) => localStorage.removeItem(key)),
    clear: () => localStorage.clear(),
  };
  window.__hostOpened = [];
  window.__NORVA_HOST__ = {
    async invoke(command, args = {}) {
      if (command.startsWith(secureFamily)) {
        const operation = secureStore[command.slice(secureFamily.length)];
        if (!operation) throw new Error(`Unknown command: ${command}`);
        return operation(args) ?? null;
      }
      if (command === "plugin:shell|open") {
        window.__hostOpened.push(args.path);
        return null;
      }
      // Like the desktop host: no in-app authentication session, no native Apple sign-in.
      throw new Error(`Unknown command: ${command}`);
    },
    async listen(event, handler) {
      if (!handlers.has(event)) handlers.set(event, new Set());
      handlers.get(event).add(handler);
      return () => handlers.get(event).delete(handler);
    },
  };
  window.__fireHostEvent = (event, payload) => {
    for (const handler of handlers.get(event) ?? []) handler(payload);
    return handlers.get(event)?.size ?? 0;
  };
}

/** Installs the fake host bridge in every page of the context before the UI's scripts run. */
export function installFakeHost(page) {
  return page.context().addInitScript(installHostBridge);
}

/** The next address the UI asks the host to open outside the web view. */
export async function nextOpenedAddress(page, seenBefore = 0) {
  await page.waitForFunction((count) => window.__hostOpened.length > count, seenBefore);
  return page.evaluate((index) => window.__hostOpened[index], seenBefore);
}

/** Delivers a deep link the way the host does: twice (second start and its announcement). */
export async function deliverDeepLink(page, address) {
  const listeners = await page.evaluate((payload) => window.__fireHostEvent("deep-link", payload), address);
  await page.evaluate((payload) => window.__fireHostEvent("deep-link", payload), address);
  return listeners;
}
