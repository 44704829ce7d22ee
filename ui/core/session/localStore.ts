import { createHostSecureStore } from "./secureSlot";
import { createMemoryStore, createWebStorageStore, type KeyValueStore } from "./keyValueStore";
import { moveRenamedKeys } from "./renamedKeys";
import { isSessionKey } from "./storageKeys";

/**
 * The UI's persistent store. Keys of the session go to the secure slot, every other key to the
 * plain slot (the web view's local storage); `clear` empties both.
 */
export interface LocalStore extends KeyValueStore {
  readonly plain: KeyValueStore;
  readonly secure: KeyValueStore;
}

export function createLocalStore(plain: KeyValueStore, secure: KeyValueStore = plain): LocalStore {
  const slotFor = (key: string) => (isSessionKey(key) ? secure : plain);
  const split = <T,>(items: readonly T[], keyOf: (item: T) => string) => ({
    secureItems: items.filter((item) => isSessionKey(keyOf(item))),
    plainItems: items.filter((item) => !isSessionKey(keyOf(item))),
  });
  const sameSlot = plain === secure;

  return {
    plain,
    secure,
    getItem: (key) => slotFor(key).getItem(key),
    setItem: (key, value) => slotFor(key).setItem(key, value),
    removeItem: (key) => slotFor(key).removeItem(key),
    async getAllKeys() {
      if (sameSlot) return plain.getAllKeys();
      const [plainKeys, secureKeys] = await Promise.all([plain.getAllKeys(), secure.getAllKeys()]);
      return [...new Set([...plainKeys, ...secureKeys])];
    },
    async multiGet(keys) {
      if (sameSlot) return plain.multiGet(keys);
      const { secureItems, plainItems } = split(keys, (key) => key);
      const [plainValues, secureValues] = await Promise.all([plain.multiGet(plainItems), secure.multiGet(secureItems)]);
      const found = new Map([...plainValues, ...secureValues]);
      return keys.map((key) => [key, found.get(key) ?? null]);
    },
    async multiSet(entries) {
      if (sameSlot) return plain.multiSet(entries);
      const { secureItems, plainItems } = split(entries, ([key]) => key);
      await Promise.all([plain.multiSet(plainItems), secure.multiSet(secureItems)]);
    },
    async multiRemove(keys) {
      if (sameSlot) return plain.multiRemove(keys);
      const { secureItems, plainItems } = split(keys, (key) => key);
      await Promise.all([plain.multiRemove(plainItems), secure.multiRemove(secureItems)]);
    },
    async clear() {
      if (sameSlot) return plain.clear();
      await Promise.all([plain.clear(), secure.clear()]);
    },
  };
}

function openPlainSlot(): KeyValueStore {
  let storage: Storage;
  try {
    storage = window.localStorage;
    storage.getItem("");
  } catch {
    console.warn("[Storage] Local storage unavailable; keeping values in memory");
    return createMemoryStore();
  }
  try {
    // Before anything reads a preference, so the first paint already has the user's theme.
    moveRenamedKeys(storage);
  } catch (error) {
    console.warn("[Storage] Could not move renamed keys:", error);
  }
  return createWebStorageStore(storage);
}

// The host is detected once, when the UI starts; without it the plain slot serves for both.
function openLocalStore(): LocalStore {
  const plain = openPlainSlot();
  const host = typeof window === "undefined" ? undefined : window.__NORVA_HOST__;
  return createLocalStore(plain, host ? createHostSecureStore(host) : plain);
}

export const localStore: LocalStore = openLocalStore();
