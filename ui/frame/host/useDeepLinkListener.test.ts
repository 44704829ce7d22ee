import { act, renderHook } from "@testing-library/react";
import { useDeepLinkListener } from "./useDeepLinkListener";

afterEach(() => {
  delete window.__NORVA_HOST__;
});

function installHost() {
  const handlers = new Map<string, (payload: unknown) => void>();
  const unsubscribe = vi.fn();
  window.__NORVA_HOST__ = {
    invoke: async () => null,
    listen: async (event, handler) => {
      handlers.set(event, handler);
      return unsubscribe;
    },
  };
  return { send: (payload: unknown) => handlers.get("deep-link")?.(payload), unsubscribe };
}

describe("deep-link listener", () => {
  it("hands checked callbacks to the screen while it is shown and unsubscribes when it goes", async () => {
    const host = installHost();
    const onOAuthCallback = vi.fn();
    const { unmount } = renderHook(() => useDeepLinkListener({ onOAuthCallback }));
    await act(async () => {});
    vi.spyOn(console, "warn").mockImplementation(() => {});
    host.send("javascript:alert(1)");
    host.send("norva://oauth-callback/gmail?code=abc");
    host.send("norva://oauth-callback/gmail?code=abc");
    expect(onOAuthCallback).toHaveBeenCalledTimes(2);
    expect(onOAuthCallback.mock.calls[0][0]).toBe("gmail");
    unmount();
    expect(host.unsubscribe).toHaveBeenCalledTimes(1);
  });

  it("unsubscribes even when the screen goes before the subscription is confirmed", async () => {
    const host = installHost();
    const { unmount } = renderHook(() => useDeepLinkListener({ onOAuthCallback: () => {} }));
    unmount();
    await act(async () => {});
    expect(host.unsubscribe).toHaveBeenCalledTimes(1);
  });

  it("does nothing outside the host", async () => {
    const { unmount } = renderHook(() => useDeepLinkListener({ onOAuthCallback: () => {} }));
    await act(async () => {});
    expect(() => unmount()).not.toThrow();
  });
});
