import { checkDeepLink, dispatchDeepLink } from "./deepLink";

describe("checkDeepLink", () => {
  it.each([
    ["norva://oauth-callback/microsoft?status=ok", "oauth-callback/microsoft"],
    ["NORVA://OAuth-Callback/x", "oauth-callback/x"],
    ["  norva://oauth-callback/google/  ", "oauth-callback/google"],
    ["norva://oauth-callback", "oauth-callback"],
    ["norva://oauth-callback/gmail#done", "oauth-callback/gmail"],
  ])("accepts %j with path %j", (payload, path) => {
    expect(checkDeepLink(payload)).toEqual({ valid: true, path });
  });

  it.each([
    [undefined, "Empty payload"],
    [42, "Empty payload"],
    [["norva://oauth-callback/x"], "Empty payload"],
    ["   ", "Empty payload"],
    ["javascript:alert(1)", "Blocked scheme: javascript:"],
    ["  JavaScript:alert(1)", "Blocked scheme: javascript:"],
    ["data:text/html,<script>x</script>", "Blocked scheme: data:"],
    ["vbscript:msgbox", "Blocked scheme: vbscript:"],
    ["file:///etc/passwd", "Blocked scheme: file:"],
    ["norva://", "Invalid URL"],
    ["norva://[broken/oauth-callback", "Invalid URL"],
    ["not a url", "Invalid URL"],
    ["https://oauth-callback/microsoft?status=ok", "Only norva:// scheme allowed"],
    ["http://oauth-callback/x", "Only norva:// scheme allowed"],
    ["norva://settings", "Path not in whitelist: settings"],
    ["norva://oauth-callbackx/y", "Path not in whitelist: oauth-callbackx/y"],
    ["norva://evil/oauth-callback/x", "Path not in whitelist: evil/oauth-callback/x"],
  ])("rejects %j: %s", (payload, reason) => {
    expect(checkDeepLink(payload)).toEqual({ valid: false, reason });
  });
});

describe("dispatchDeepLink", () => {
  function callbacks() {
    return { onOAuthCallback: vi.fn(), onUnknown: vi.fn() };
  }

  it("hands the provider and the query parameters to the OAuth callback", () => {
    const handlers = callbacks();
    dispatchDeepLink("norva://oauth-callback/microsoft?status=ok&code=a%20b", handlers);
    expect(handlers.onOAuthCallback).toHaveBeenCalledTimes(1);
    const [provider, parameters] = handlers.onOAuthCallback.mock.calls[0];
    expect(provider).toBe("microsoft");
    expect(Object.fromEntries(parameters)).toEqual({ status: "ok", code: "a b" });
    expect(handlers.onUnknown).not.toHaveBeenCalled();
  });

  it("passes the bare callback path to onUnknown", () => {
    const handlers = callbacks();
    dispatchDeepLink("norva://oauth-callback/", handlers);
    expect(handlers.onUnknown).toHaveBeenCalledWith("oauth-callback");
    expect(handlers.onOAuthCallback).not.toHaveBeenCalled();
  });

  it("logs a rejected payload and calls nothing", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const handlers = callbacks();
    dispatchDeepLink("norva://settings", handlers);
    expect(warn).toHaveBeenCalledWith("[DeepLink] Rejected:", "Path not in whitelist: settings");
    expect(handlers.onOAuthCallback).not.toHaveBeenCalled();
    expect(handlers.onUnknown).not.toHaveBeenCalled();
    warn.mockRestore();
  });
});
