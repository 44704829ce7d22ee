import { act, renderHook } from "@testing-library/react";
import { escapedRejections } from "@/core/testing/escapedRejections";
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
    const [provider, query] = onOAuthCallback.mock.calls[0];
    expect(provider).toBe("gmail");
    expect(Object.fromEntries(query)).toEqual({ code: "abc" });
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

  it("outside the host the refused subscription is caught, and leaving the screen is harmless", async () => {
    const escaped = await escapedRejections(async () => {
      const { unmount } = renderHook(() => useDeepLinkListener({ onOAuthCallback: () => {} }));
      await act(async () => {});
      unmount();
    });
    expect(escaped).toEqual([]);
  });
});
