import { getAppVersion, openExternallyOrInNewWindow } from "./shell";

afterEach(() => {
  delete window.__NORVA_HOST__;
  vi.restoreAllMocks();
});

function installHost(invoke: (command: string, args?: object) => Promise<unknown>) {
  const spy = vi.fn(invoke);
  window.__NORVA_HOST__ = { invoke: spy, listen: async () => () => {} };
  return spy;
}

describe("open externally", () => {
  it("asks the host's shell and opens no browser window when the host takes the address", async () => {
    const invoke = installHost(async () => null);
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openExternallyOrInNewWindow("https://norva.ai/terms");
    expect(invoke).toHaveBeenCalledWith("plugin:shell|open", { path: "https://norva.ai/terms" });
    expect(open).not.toHaveBeenCalled();
  });

  it.each([
    ["outside the host", () => {}],
    ["when the host refuses", () => installHost(async () => Promise.reject(new Error("Scheme not allowed")))],
  ])("falls back to a detached browser window %s", async (_case, setUp) => {
    setUp();
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openExternallyOrInNewWindow("https://norva.ai/help");
    expect(open).toHaveBeenCalledWith("https://norva.ai/help", "_blank", "noopener,noreferrer");
  });
});

describe("application version", () => {
  it("reads the host's version and rejects outside the host", async () => {
    await expect(getAppVersion()).rejects.toThrow();
    const invoke = installHost(async () => "1.0.3");
    await expect(getAppVersion()).resolves.toBe("1.0.3");
    expect(invoke).toHaveBeenCalledWith("plugin:app|version", undefined);
  });
});
