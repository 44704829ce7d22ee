import { HostUnavailableError, invoke, listen } from "./bridge";

afterEach(() => {
  delete window.__NORVA_HOST__;
});

describe("host bridge", () => {
  it("rejects at once outside the host", async () => {
    await expect(invoke("plugin:app|version")).rejects.toBeInstanceOf(HostUnavailableError);
    await expect(listen("navigate-to", () => {})).rejects.toBeInstanceOf(HostUnavailableError);
  });

  it("passes command, arguments and answer through the injected host", async () => {
    const hostInvoke = vi.fn(async () => "1.0.3");
    window.__NORVA_HOST__ = { invoke: hostInvoke, listen: vi.fn() };
    await expect(invoke("plugin:shell|open", { path: "https://norva.ai" })).resolves.toBe("1.0.3");
    expect(hostInvoke).toHaveBeenCalledWith("plugin:shell|open", { path: "https://norva.ai" });
  });

  it("turns a host that throws synchronously into a rejection", async () => {
    window.__NORVA_HOST__ = {
      invoke: () => {
        throw new Error("Unknown command");
      },
      listen: () => {
        throw new Error("No events");
      },
    };
    await expect(invoke("open_auth_session")).rejects.toThrow("Unknown command");
    await expect(listen("deep-link", () => {})).rejects.toThrow("No events");
  });
});
