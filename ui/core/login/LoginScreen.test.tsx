import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { initializeApiClient } from "@/core/api/config";
import { statusTexts } from "@/core/i18n";
import { localStore } from "@/core/session/localStore";
import { installFakeNetwork, jsonResponse, type SeenRequest } from "@/core/testing/fakeNetwork";
import { LoginScreen } from "./LoginScreen";
import { loginTexts } from "./texts";

const baseUrl = "http://127.0.0.1:9999/api";
const texts = loginTexts.da;
const status = statusTexts.da;
const consentAddress = "http://127.0.0.1:9999/api/oauth/consent/microsoft?state=s1";

interface FakeHost {
  opened: string[];
  deliver: (address: string) => void;
  /** What "open_auth_session" answers; by default the host does not know the command. */
  authSession: () => Promise<unknown>;
  shellOpen: () => Promise<unknown>;
}

function installHost(): FakeHost {
  const handlers: ((payload: unknown) => void)[] = [];
  const host: FakeHost = {
    opened: [],
    deliver: (address) => act(() => handlers.forEach((handler) => handler(address))),
    authSession: () => Promise.reject(new Error("Unknown command: open_auth_session")),
    shellOpen: () => Promise.resolve(null),
  };
  window.__NORVA_HOST__ = {
    invoke: (command, args) => {
      if (command === "open_auth_session") return host.authSession();
      if (command === "plugin:shell|open") {
        host.opened.push((args as { path: string }).path);
        return host.shellOpen();
      }
      return Promise.reject(new Error(`Unknown command: ${command}`));
    },
    listen: async (event, handler) => {
      if (event === "deep-link") handlers.push(handler);
      return () => handlers.splice(handlers.indexOf(handler), 1);
    },
  };
  return host;
}

function authorizeAnswers(request: SeenRequest) {
  if (request.url.includes("/oauth/microsoft/authorize") || request.url.includes("/oauth/apple/authorize")) {
    return jsonResponse({ auth_url: consentAddress });
  }
  return jsonResponse({ detail: "unexpected" }, 500);
}

function renderScreen() {
  const onSignedIn = vi.fn();
  const user = userEvent.setup({ delay: null });
  render(<LoginScreen onSignedIn={onSignedIn} />);
  return { onSignedIn, user };
}

const microsoftButton = () => screen.getByRole("button", { name: texts.signInWithMicrosoft });
const storedSession = () => localStore.multiGet(["token", "refresh_token", "tenant_id", "user_id"]);

beforeEach(() => {
  window.localStorage.clear();
  initializeApiClient({ baseUrl, storage: localStore.plain, secureStorage: localStore.secure });
  vi.spyOn(console, "info").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

afterEach(() => {
  delete window.__NORVA_HOST__;
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

async function startMicrosoftSignOn(host: FakeHost, user: ReturnType<typeof userEvent.setup>) {
  await waitFor(() => expect(microsoftButton()).toBeEnabled());
  await user.click(microsoftButton());
  await waitFor(() => expect(host.opened).toEqual([consentAddress]));
}

describe("single sign-on callback", () => {
  it.each([
    {
      name: "status error without an error text",
      query: "status=error",
      error: status.ssoLoginFailed,
    },
    {
      name: "an error text",
      query: "status=error&error=Consent%20was%20declined",
      error: "Consent was declined",
    },
    {
      name: "an error next to a full session",
      query: "error=denied&token=t&tenant_id=ten&user_id=u",
      error: "denied",
    },
    {
      name: "a missing tenant",
      query: "token=t&user_id=u",
      error: status.invalidSsoResponse,
    },
  ])("$name: shows the message, stores nothing and frees the buttons", async ({ query, error }) => {
    installFakeNetwork(authorizeAnswers);
    const host = installHost();
    const { onSignedIn, user } = renderScreen();
    await startMicrosoftSignOn(host, user);
    expect(microsoftButton()).toBeDisabled();

    host.deliver(`norva://oauth-callback/microsoft?${query}`);

    expect(await screen.findByRole("alert")).toHaveTextContent(error);
    expect(onSignedIn).not.toHaveBeenCalled();
    expect(await storedSession()).toEqual([
      ["token", null],
      ["refresh_token", null],
      ["tenant_id", null],
      ["user_id", null],
    ]);
    await waitFor(() => expect(microsoftButton()).toBeEnabled());
  });

  it("signs in without a refresh token, once, although the host delivers the callback twice", async () => {
    installFakeNetwork(authorizeAnswers);
    const host = installHost();
    const { onSignedIn, user } = renderScreen();
    await startMicrosoftSignOn(host, user);

    const callback = "norva://oauth-callback/microsoft?token=tok&tenant_id=ten&user_id=usr";
    host.deliver(callback);
    host.deliver(callback);

    await waitFor(() => expect(onSignedIn).toHaveBeenCalledTimes(1));
    expect(await storedSession()).toEqual([
      ["token", "tok"],
      ["refresh_token", null],
      ["tenant_id", "ten"],
      ["user_id", "usr"],
    ]);
  });

  it("ignores a callback that arrives while no sign-on was started here", async () => {
    const network = installFakeNetwork(authorizeAnswers);
    const host = installHost();
    const { onSignedIn } = renderScreen();
    await waitFor(() => expect(microsoftButton()).toBeEnabled());

    host.deliver("norva://oauth-callback/microsoft?token=tok&tenant_id=ten&user_id=usr&refresh_token=r");
    host.deliver("norva://oauth-callback/microsoft?status=error");

    await act(async () => {});
    expect(onSignedIn).not.toHaveBeenCalled();
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    expect(await localStore.getItem("token")).toBeNull();
    expect(network.requests).toHaveLength(0);
  });
});

describe("opening the sign-on page", () => {
  it("takes the in-app session's answer as the callback when the host offers one, without the browser", async () => {
    installFakeNetwork(authorizeAnswers);
    const host = installHost();
    host.authSession = async () => ({ success: true, url: "norva://oauth-callback/apple?token=a&tenant_id=b&user_id=c&refresh_token=d" });
    const { onSignedIn, user } = renderScreen();
    await waitFor(() => expect(microsoftButton()).toBeEnabled());

    await user.click(screen.getByRole("button", { name: texts.signInWithApple }));

    await waitFor(() => expect(onSignedIn).toHaveBeenCalledTimes(1));
    expect(host.opened).toEqual([]);
    expect(await localStore.getItem("refresh_token")).toBe("d");
  });

  it.each([
    {
      name: "an in-app answer that is no address",
      prepare: (host: FakeHost) => (host.authSession = async () => ({ success: true, url: "norva://bad host/x?y" })),
      answer: () => jsonResponse({ auth_url: consentAddress }),
      error: status.failedToParseSsoCallback,
    },
    {
      name: "a browser that cannot be opened",
      prepare: (host: FakeHost) => (host.shellOpen = () => Promise.reject(new Error("refused"))),
      answer: () => jsonResponse({ auth_url: consentAddress }),
      error: status.failedToOpenLoginWindow,
    },
    {
      name: "an answer without an address",
      prepare: () => {},
      answer: () => jsonResponse({}),
      error: texts.noOAuthUrl,
    },
    {
      name: "a failed address request",
      prepare: () => {},
      answer: () => new Response("", { status: 503, statusText: "Service Unavailable" }),
      error: "API error: Service Unavailable",
    },
  ])("$name shows its message and frees the buttons", async ({ prepare, answer, error }) => {
    installFakeNetwork(answer);
    const host = installHost();
    prepare(host);
    const { user } = renderScreen();
    await waitFor(() => expect(microsoftButton()).toBeEnabled());

    await user.click(microsoftButton());

    expect(await screen.findByRole("alert")).toHaveTextContent(error);
    expect(microsoftButton()).toBeEnabled();
  });

  it("asks Microsoft for the login flow on the desktop, in sign-up mode too", async () => {
    const network = installFakeNetwork(authorizeAnswers);
    const host = installHost();
    const { user } = renderScreen();
    await user.click(screen.getByRole("button", { name: texts.signUpNow }));
    await waitFor(() => expect(screen.getByRole("button", { name: texts.signUpWithMicrosoft })).toBeEnabled());

    await user.click(screen.getByRole("button", { name: texts.signUpWithMicrosoft }));

    await waitFor(() => expect(host.opened).toHaveLength(1));
    const asked = new URL(network.requests[0].url);
    expect(asked.pathname).toBe("/api/oauth/microsoft/authorize");
    expect(Object.fromEntries(asked.searchParams)).toEqual({ flow: "login", platform: "desktop" });
    expect(network.requests[0].headers).toEqual({});
  });

  it("ignores a click within the first 100 ms", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const network = installFakeNetwork(authorizeAnswers);
    installHost();
    render(<LoginScreen onSignedIn={() => {}} />);

    act(() => vi.advanceTimersByTime(99));
    microsoftButton().click();
    await act(async () => {});
    expect(network.requests).toHaveLength(0);

    act(() => vi.advanceTimersByTime(1));
    expect(microsoftButton()).toBeEnabled();
  });
});
