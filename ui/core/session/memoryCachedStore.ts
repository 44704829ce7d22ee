import type { KeyValueStore } from "./keyValueStore";

/**
 * Keeps what the slot answered in memory, so the session is read from the credential store once
 * per run instead of three times per request. Every change is written through at once: the
 * credential store stays the store of record, the memory only spares the round trips.
 */
export function createMemoryCachedStore(slot: KeyValueStore): KeyValueStore {
  const known = new Map<string, string | null>();
  const reading = new Map<string, Promise<string | null>>();
  // Bumped by every change, so a read that started before it cannot put an old value back.
  let changes = 0;

  const remember = (key: string, value: string | null, startedAt: number) => {
    if (startedAt === changes && !known.has(key)) known.set(key, value);
  };

  function readOne(key: string): Promise<string | null> {
    if (known.has(key)) return Promise.resolve(known.get(key) ?? null);
    const running = reading.get(key);
    if (running) return running;
    const startedAt = changes;
    const read = slot
      .getItem(key)
      .then((value) => {
        remember(key, value, startedAt);
        return value;
      })
      .finally(() => reading.delete(key));
    reading.set(key, read);
    return read;
  }

  async function change(keys: readonly string[], values: readonly (string | null)[], write: () => Promise<void>) {
    changes += 1;
    reading.clear();
    keys.forEach((key, index) => known.set(key, values[index]));
    try {
      await write();
    } catch (error) {
      // What the slot holds now is unknown: ask it again next time.
      keys.forEach((key) => known.delete(key));
      throw error;
    }
  }

  return {
    getItem: readOne,
    setItem: (key, value) => change([key], [value], () => slot.setItem(key, value)),
    removeItem: (key) => change([key], [null], () => slot.removeItem(key)),
    getAllKeys: () => slot.getAllKeys(),
    async multiGet(keys) {
      const missing = keys.filter((key) => !known.has(key) && !reading.has(key));
      if (missing.length > 1) {
        const startedAt = changes;
        const answer = await slot.multiGet(missing);
        for (const [key, value] of answer) remember(key, value, startedAt);
        const found = new Map(answer);
        return Promise.all(keys.map(async (key) => [key, found.has(key) ? (found.get(key) ?? null) : await readOne(key)] as [string, string | null]));
      }
      return Promise.all(keys.map(async (key) => [key, await readOne(key)] as [string, string | null]));
    },
    multiSet: (entries) =>
      change(
        entries.map(([key]) => key),
        entries.map(([, value]) => value),
        () => slot.multiSet(entries),
      ),
    multiRemove: (keys) =>
      change(
        keys,
        keys.map(() => null),
        () => slot.multiRemove(keys),
      ),
    async clear() {
      changes += 1;
      reading.clear();
      known.clear();
      await slot.clear();
    },
  };
}
