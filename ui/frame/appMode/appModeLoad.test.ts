import { loadAppMode } from "./appModeLoad";
import type { AppModeSources } from "./appModeLoad";

interface Fixture {
  stored: string | null;
  signedIn?: boolean;
  answer?: { app_mode?: unknown } | undefined;
  failure?: unknown;
}

function sourcesFor({ stored, signedIn = true, answer, failure }: Fixture) {
  const writes: string[] = [];
  const fetchPreferences = vi.fn(async () => {
    if (failure !== undefined) throw failure;
    return answer;
  });
  const sources: AppModeSources = {
    isSignedIn: async () => signedIn,
    readStoredMode: async () => stored,
    storeMode: async (mode) => {
      writes.push(mode);
    },
    fetchPreferences,
    savePreferences: async () => undefined,
  };
  return { sources, writes, fetchPreferences };
}

describe("loadAppMode", () => {
  it.each([
    ["service answer wins over the stored mode", { stored: "email", answer: { app_mode: "full" } }, "full", ["full"]],
    ["service answer is stored on a first start", { stored: null, answer: { app_mode: "email" } }, "email", ["email"]],
    ["missing answer keeps the stored mode", { stored: "email", answer: {} }, "email", []],
    ["missing answer without stored mode stores full", { stored: null, answer: {} }, "full", ["full"]],
    ["an empty body counts as missing", { stored: null, answer: undefined }, "full", ["full"]],
    ["an unknown stored value counts as none", { stored: "crm", answer: {} }, "full", ["full"]],
    ["an unknown service value counts as missing", { stored: "email", answer: { app_mode: "crm" } }, "email", []],
  ] as const)("%s", async (_name, fixture, mode, writes) => {
    const { sources, writes: written } = sourcesFor(fixture);
    await expect(loadAppMode(sources, () => {})).resolves.toEqual({ mode, error: null });
    expect(written).toEqual(writes);
  });

  it("reports the stored mode before the service answers", async () => {
    const order: string[] = [];
    const { sources } = sourcesFor({ stored: "email", answer: { app_mode: "full" } });
    sources.fetchPreferences = async () => {
      order.push("service asked");
      return { app_mode: "full" };
    };
    await loadAppMode(sources, (mode) => order.push(`stored ${mode}`));
    expect(order).toEqual(["stored email", "service asked"]);
  });

  it.each([
    ["fetch type error", new TypeError("Failed to fetch"), null],
    ["Safari's load failure", new TypeError("Load failed"), null],
    ["Firefox's network error", new TypeError("NetworkError when attempting to fetch resource."), null],
    ["client not configured", new Error("API client not initialized. Call initializeApiClient() first."), null],
    ["a refused session", new Error("Invalid token"), "Invalid token"],
    ["a server failure", new Error("Der opstod en serverfejl."), "Der opstod en serverfejl."],
  ])("a failure (%s) ends in a usable mode, recording only real errors", async (_name, failure, error) => {
    const withStored = sourcesFor({ stored: "email", failure });
    await expect(loadAppMode(withStored.sources, () => {})).resolves.toEqual({ mode: "email", error });
    const withoutStored = sourcesFor({ stored: null, failure });
    await expect(loadAppMode(withoutStored.sources, () => {})).resolves.toEqual({ mode: "full", error });
    expect([...withStored.writes, ...withoutStored.writes]).toEqual([]);
  });

  it("does not ask the service when signed out", async () => {
    const { sources, writes, fetchPreferences } = sourcesFor({ stored: null, signedIn: false });
    await expect(loadAppMode(sources, () => {})).resolves.toEqual({ mode: "full", error: null });
    expect(fetchPreferences).not.toHaveBeenCalled();
    expect(writes).toEqual([]);
  });

  it("survives a store that cannot be read", async () => {
    const { sources } = sourcesFor({ stored: null, answer: {} });
    sources.readStoredMode = () => Promise.reject(new Error("storage disabled"));
    await expect(loadAppMode(sources, () => {})).resolves.toEqual({ mode: "full", error: null });
  });
});
