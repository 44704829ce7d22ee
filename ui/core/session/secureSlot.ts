import type { KeyValueStore } from "./keyValueStore";

const family = "plugin:secure-store|";

/**
 * The secure slot offered by the desktop host: values live in the operating system's
 * credential store for the current user and never pass through the page's own storage.
 */
export function createHostSecureStore(host: NorvaHostBridge): KeyValueStore {
  const call = (operation: string, args?: object) => host.invoke(family + operation, args);
  return {
    async getItem(key) {
      const value = await call("getItem", { key });
      return typeof value === "string" ? value : null;
    },
    async setItem(key, value) {
      await call("setItem", { key, value });
    },
    async removeItem(key) {
      await call("removeItem", { key });
    },
    async getAllKeys() {
      const keys = await call("getAllKeys");
      return Array.isArray(keys) ? keys.filter((key): key is string => typeof key === "string") : [];
    },
    async multiGet(keys) {
      const answer = await call("multiGet", { keys });
      return keys.map((key) => [key, valueFromMultiGet(answer, key)]);
    },
    async multiSet(entries) {
      await call("multiSet", { entries: entries.map(([key, value]) => [key, value]) });
    },
    async multiRemove(keys) {
      await call("multiRemove", { keys });
    },
    async clear() {
      await call("clear");
    },
  };
}

// The host answers multiGet as [[key, value], ...]; a key → value record is accepted too.
function valueFromMultiGet(answer: unknown, key: string): string | null {
  if (Array.isArray(answer)) {
    for (const entry of answer) {
      if (Array.isArray(entry) && entry[0] === key) return typeof entry[1] === "string" ? entry[1] : null;
    }
    return null;
  }
  if (answer !== null && typeof answer === "object") {
    const value = (answer as Record<string, unknown>)[key];
    return typeof value === "string" ? value : null;
  }
  return null;
}
