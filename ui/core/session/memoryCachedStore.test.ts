import { createMemoryStore, type KeyValueStore } from "./keyValueStore";
import { createMemoryCachedStore } from "./memoryCachedStore";

/** A slot that counts its calls and lets the test hold reads back. */
function countingSlot(seed: Record<string, string> = {}) {
  const inner = createMemoryStore();
  void inner.multiSet(Object.entries(seed));
  let held: (() => void)[] | null = null;
  const hold = <T,>(answer: () => Promise<T>) =>
    held ? new Promise<T>((resolve) => held!.push(() => void answer().then(resolve))) : answer();
  const slot = {
    getItem: vi.fn((key: string) => hold(() => inner.getItem(key))),
    setItem: vi.fn((key: string, value: string) => inner.setItem(key, value)),
    removeItem: vi.fn((key: string) => inner.removeItem(key)),
    getAllKeys: vi.fn(() => inner.getAllKeys()),
    multiGet: vi.fn((keys: readonly string[]) => hold(() => inner.multiGet(keys))),
    multiSet: vi.fn((entries: readonly (readonly [string, string])[]) => inner.multiSet(entries)),
    multiRemove: vi.fn((keys: readonly string[]) => inner.multiRemove(keys)),
    clear: vi.fn(() => inner.clear()),
  } satisfies KeyValueStore;
  return {
    slot,
    inner,
    holdReads: () => (held = []),
    releaseReads: () => {
      const waiting = held ?? [];
      held = null;
      waiting.forEach((release) => release());
    },
  };
}

describe("memory-cached secure slot", () => {
  it("asks the slot once per key, however many requests want the session at once", async () => {
    const { slot } = countingSlot({ access_token: "t1", tenant_id: "ten" });
    const store = createMemoryCachedStore(slot);
    const reads = await Promise.all([store.getItem("access_token"), store.getItem("access_token"), store.getItem("missing")]);
    expect(reads).toEqual(["t1", "t1", null]);
    expect(await store.multiGet(["access_token", "tenant_id", "missing"])).toEqual([
      ["access_token", "t1"],
      ["tenant_id", "ten"],
      ["missing", null],
    ]);
    expect(await store.getItem("missing")).toBeNull();
    expect(slot.getItem.mock.calls.map(([key]) => key)).toEqual(["access_token", "missing", "tenant_id"]);
  });

  it("writes every change through and answers from memory afterwards", async () => {
    const { slot, inner } = countingSlot({ access_token: "old" });
    const store = createMemoryCachedStore(slot);
    await store.setItem("access_token", "new");
    await store.multiSet([["refresh_token", "r"]]);
    await store.removeItem("tenant_id");
    expect(await inner.multiGet(["access_token", "refresh_token"])).toEqual([
      ["access_token", "new"],
      ["refresh_token", "r"],
    ]);
    expect(await store.multiGet(["access_token", "refresh_token", "tenant_id"])).toEqual([
      ["access_token", "new"],
      ["refresh_token", "r"],
      ["tenant_id", null],
    ]);
    expect(slot.getItem).not.toHaveBeenCalled();
  });

  it("a read that started before a change cannot bring the old value back", async () => {
    const { slot, holdReads, releaseReads } = countingSlot({ access_token: "old" });
    const store = createMemoryCachedStore(slot);
    holdReads();
    const early = store.getItem("access_token");
    await store.setItem("access_token", "renewed");
    releaseReads();
    await early;
    expect(await store.getItem("access_token")).toBe("renewed");
  });

  it("after a refused write the slot is asked again rather than trusting memory", async () => {
    const { slot } = countingSlot({ access_token: "stored" });
    slot.setItem.mockRejectedValueOnce(new Error("keychain locked"));
    const store = createMemoryCachedStore(slot);
    await expect(store.setItem("access_token", "unsaved")).rejects.toThrow("keychain locked");
    expect(await store.getItem("access_token")).toBe("stored");
  });

  it("clear empties the slot and the memory", async () => {
    const { slot } = countingSlot({ access_token: "t" });
    const store = createMemoryCachedStore(slot);
    await store.getItem("access_token");
    await store.clear();
    expect(slot.clear).toHaveBeenCalledTimes(1);
    expect(await store.getItem("access_token")).toBeNull();
  });
});
