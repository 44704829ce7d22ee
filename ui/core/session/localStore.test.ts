import { beforeEach, describe, expect, it, vi } from "vitest";
import { createWebStorageStore } from "./keyValueStore";
import { createLocalStore } from "./localStore";
import { createHostSecureStore } from "./secureSlot";

/** A host whose secure-store family keeps values in a map, as the desktop keychain would. */
function fakeHost() {
  const vault = new Map<string, string>();
  const invoke = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    switch (command) {
      case "plugin:secure-store|getItem":
        return vault.get(args.key as string) ?? null;
      case "plugin:secure-store|setItem":
        vault.set(args.key as string, args.value as string);
        return null;
      case "plugin:secure-store|removeItem":
        vault.delete(args.key as string);
        return null;
      case "plugin:secure-store|getAllKeys":
        return [...vault.keys()];
      case "plugin:secure-store|multiGet":
        return (args.keys as string[]).map((key) => [key, vault.get(key) ?? null]);
      case "plugin:secure-store|multiSet":
        for (const [key, value] of args.entries as [string, string][]) vault.set(key, value);
        return null;
      case "plugin:secure-store|multiRemove":
        for (const key of args.keys as string[]) vault.delete(key);
        return null;
      case "plugin:secure-store|clear":
        vault.clear();
        return null;
      default:
        throw new Error(`Command not allowed: ${command}`);
    }
  });
  return { vault, bridge: { invoke, listen: vi.fn() } as NorvaHostBridge & { invoke: typeof invoke } };
}

beforeEach(() => {
  window.localStorage.clear();
});

describe("LocalStore with the host's secure slot", () => {
  it("keeps the four session keys out of local storage and everything else in it", async () => {
    const host = fakeHost();
    const store = createLocalStore(createWebStorageStore(window.localStorage), createHostSecureStore(host.bridge));

    await store.multiSet([
      ["token", "t"],
      ["refresh_token", "r"],
      ["norva_language", "sv"],
    ]);
    await store.setItem("tenant_id", "ten");
    await store.setItem("user_id", "u");

    expect(Object.keys(window.localStorage)).toEqual(["norva_language"]);
    expect(Object.fromEntries(host.vault)).toEqual({ token: "t", refresh_token: "r", tenant_id: "ten", user_id: "u" });
    expect(host.bridge.invoke).toHaveBeenCalledWith("plugin:secure-store|multiSet", {
      entries: [
        ["token", "t"],
        ["refresh_token", "r"],
      ],
    });
    expect(await store.multiGet(["norva_language", "token", "missing"])).toEqual([
      ["norva_language", "sv"],
      ["token", "t"],
      ["missing", null],
    ]);
    expect((await store.getAllKeys()).sort()).toEqual(["norva_language", "refresh_token", "tenant_id", "token", "user_id"]);

    await store.clear();
    expect(window.localStorage.length).toBe(0);
    expect(host.vault.size).toBe(0);
  });

  it("the UI's store uses the host detected at start, and local storage alone without one", async () => {
    const host = fakeHost();
    window.__NORVA_HOST__ = host.bridge;
    vi.resetModules();
    const withHost = (await import("./localStore")).localStore;
    delete window.__NORVA_HOST__;
    vi.resetModules();
    const withoutHost = (await import("./localStore")).localStore;

    await withHost.setItem("token", "in-keychain");
    await withoutHost.setItem("refresh_token", "in-local-storage");

    expect(host.vault.get("token")).toBe("in-keychain");
    expect(window.localStorage.getItem("token")).toBeNull();
    expect(window.localStorage.getItem("refresh_token")).toBe("in-local-storage");
  });

  it("passes a refused secure operation on to the caller", async () => {
    const bridge = { invoke: vi.fn().mockRejectedValue("Secret Service unavailable"), listen: vi.fn() };
    const store = createLocalStore(createWebStorageStore(window.localStorage), createHostSecureStore(bridge));
    await expect(store.getItem("token")).rejects.toBe("Secret Service unavailable");
  });
});

describe("preferences stored under the old key names", () => {
  async function openUiStore() {
    vi.resetModules();
    return (await import("./localStore")).localStore;
  }

  it.each([
    {
      name: "moves language and theme to their new names",
      before: { kavio_language: "sv", kavio_theme: "dark" },
      after: { norva_language: "sv", norva_theme: "dark" },
    },
    {
      name: "keeps a choice made under the new name",
      before: { kavio_language: "sv", norva_language: "de" },
      after: { norva_language: "de" },
    },
    {
      name: "leaves other keys alone",
      before: { kavio_theme: "light", dashboard_widgets: "[]" },
      after: { norva_theme: "light", dashboard_widgets: "[]" },
    },
  ])("$name", async ({ before, after }) => {
    for (const [key, value] of Object.entries(before)) window.localStorage.setItem(key, value);
    const store = await openUiStore();
    expect({ ...window.localStorage }).toEqual(after);
    expect(await store.getItem("norva_language")).toBe(after.norva_language ?? null);
  });

  it("moves only once: a later start does not bring back an old value", async () => {
    window.localStorage.setItem("kavio_theme", "dark");
    const store = await openUiStore();
    await store.setItem("norva_theme", "light");
    await openUiStore();
    expect(window.localStorage.getItem("norva_theme")).toBe("light");
  });
});
