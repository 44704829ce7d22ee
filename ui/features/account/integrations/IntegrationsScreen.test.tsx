import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { initializeApiClient } from "@/core/api/config";
import { localStore } from "@/core/session/localStore";
import { installFakeNetwork, jsonResponse, type SeenRequest } from "@/core/testing/fakeNetwork";
import { FrameData } from "@/frame/FrameData";
import { ToastService } from "@/frame/toast";
import { IntegrationsScreen } from "./IntegrationsScreen";
import { integrationMessages, screenTexts, syncConfirmTexts, syncDialogTexts } from "./texts";

const messages = integrationMessages.da;
const consentAddress = "http://127.0.0.1:9999/api/oauth/consent/outlook?state=abc";

const connectedOutlook = {
  connected: [{ integration_type: "outlook", email: "anna@firma.dk", last_sync_at: "2026-01-05T09:00:00Z", metadata: {} }],
  available: [{ type: "gmail" }],
};
const nothingConnected = { connected: [], available: [{ type: "gmail" }, { type: "outlook" }] };

type Route = (request: SeenRequest) => Response | Promise<Response> | undefined;

function serve(list: unknown, route: Route = () => undefined) {
  return installFakeNetwork(async (request) => {
    const answer = await route(request);
    if (answer) return answer;
    const path = new URL(request.url).pathname;
    if (path === "/api/integrations") return jsonResponse(list);
    if (path === "/api/oauth/outlook/authorize") return jsonResponse({ auth_url: consentAddress });
    return jsonResponse({ detail: `unexpected ${request.method} ${path}` }, 500);
  });
}

function installHost() {
  const handlers: ((payload: unknown) => void)[] = [];
  const opened: string[] = [];
  window.__NORVA_HOST__ = {
    invoke: async (command, args) => {
      if (command === "plugin:shell|open") {
        opened.push((args as { path: string }).path);
        return null;
      }
      throw new Error(`Unknown command: ${command}`);
    },
    listen: async (event, handler) => {
      if (event !== "deep-link") return () => {};
      handlers.push(handler);
      return () => handlers.splice(handlers.indexOf(handler), 1);
    },
  };
  return {
    opened,
    listeners: () => handlers.length,
    deliver: (address: string) => act(() => [...handlers].forEach((handler) => handler(address))),
  };
}

const listReads = (requests: SeenRequest[]) => requests.filter((request) => new URL(request.url).pathname === "/api/integrations").length;

function renderScreen() {
  return render(
    <ToastService>
      <FrameData>
        <IntegrationsScreen />
      </FrameData>
    </ToastService>,
  );
}

const card = (name: string) => screen.getByRole("article", { name });

beforeEach(async () => {
  window.localStorage.clear();
  initializeApiClient({ baseUrl: "http://127.0.0.1:9999/api", storage: localStore.plain, secureStorage: localStore.secure });
  await localStore.multiSet([
    ["token", "tok"],
    ["tenant_id", "ten-1"],
    ["user_id", "usr-1"],
  ]);
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  delete window.__NORVA_HOST__;
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("integrations screen", () => {
  it("shows each provider's state, account and last sync, and the count of connections", async () => {
    serve(connectedOutlook);
    renderScreen();
    expect(screen.getByText(screenTexts.loading)).toBeInTheDocument();

    const outlook = await screen.findByRole("article", { name: "Microsoft 365" });
    expect(within(outlook).getByText(screenTexts.connected)).toBeInTheDocument();
    expect(within(outlook).getByText("anna@firma.dk")).toBeInTheDocument();
    expect(within(outlook).getByText(/^Sidst synk: 05\.01\.2026/)).toBeInTheDocument();
    expect(within(outlook).getByRole("button", { name: screenTexts.disconnect })).toBeInTheDocument();
    expect(within(card("Google")).getByRole("button", { name: screenTexts.comingSoon })).toBeDisabled();
    expect(screen.getByText(`${screenTexts.subtitlePrefix}1${screenTexts.connectedSuffix}`)).toBeInTheDocument();
  });

  it("a failed load goes to the shared error toast and leaves the cards unconnected", async () => {
    installFakeNetwork(() => jsonResponse({ detail: "Database is down" }, 500));
    renderScreen();
    await screen.findByRole("alert");
    expect(within(card("Microsoft 365")).getByText(screenTexts.notConnected)).toBeInTheDocument();
  });

  it("connecting asks for the consent address with the session and opens it in the system browser", async () => {
    const network = serve(nothingConnected);
    const host = installHost();
    const user = userEvent.setup({ delay: null });
    renderScreen();
    await user.click(await screen.findByRole("button", { name: "Forbind Microsoft 365" }));

    await waitFor(() => expect(host.opened).toEqual([consentAddress]));
    const asked = network.requests.find((request) => request.url.includes("/oauth/outlook/authorize")) as SeenRequest;
    expect(Object.fromEntries(new URL(asked.url).searchParams)).toEqual({ tenant_id: "ten-1", user_id: "usr-1", platform: "desktop" });
    expect(asked.headers).toMatchObject({ Authorization: "Bearer tok", "X-Tenant-ID": "ten-1", "X-User-ID": "usr-1" });
    expect(screen.getByText(messages.openingLogin)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Forbind Microsoft 365" })).toBeEnabled();
  });

  it.each([
    ["no address", () => jsonResponse({}), messages.failedToStart, messages.tryLater],
    ["a refused request", () => new Response("", { status: 403, statusText: "Forbidden" }), messages.failedToConnect, "API error: Forbidden"],
  ])("connecting with %s says so", async (_, answer, title, message) => {
    serve(nothingConnected, (request) => (request.url.includes("/authorize") ? answer() : undefined));
    installHost();
    const user = userEvent.setup({ delay: null });
    renderScreen();
    await user.click(await screen.findByRole("button", { name: "Forbind Microsoft 365" }));
    const toast = await screen.findByRole("alert");
    expect(toast).toHaveTextContent(title);
    expect(toast).toHaveTextContent(message);
  });

  it.each([
    ["status=error", messages.oauthError, messages.unknownError, "error"],
    ["status=error&error=access_denied", messages.oauthError, "access_denied", "error"],
    ["message=hello", messages.oauthError, messages.unexpectedCallback, "error"],
    ["status=success", messages.connectionSuccessful, messages.integrationNowActive, "success"],
  ])("the callback %s shows one toast however often the host delivers it", async (query, title, message, type) => {
    serve(nothingConnected);
    const host = installHost();
    renderScreen();
    await screen.findByRole("article", { name: "Microsoft 365" });

    host.deliver(`norva://oauth-callback/outlook?${query}`);
    host.deliver(`norva://oauth-callback/outlook?${query}`);

    const toasts = screen.getAllByRole(type === "error" ? "alert" : "status").filter((toast) => toast.textContent?.includes(title));
    expect(toasts).toHaveLength(1);
    expect(toasts[0]).toHaveTextContent(message);
  });

  it("a successful callback reloads the list after one second", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const network = serve(nothingConnected);
    const host = installHost();
    renderScreen();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(listReads(network.requests)).toBe(1);

    host.deliver("norva://oauth-callback/outlook?status=success");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(999);
    });
    expect(listReads(network.requests)).toBe(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    expect(listReads(network.requests)).toBe(2);
  });

  it("only a checked callback address reaches the screen, and only while it is shown", async () => {
    serve(nothingConnected);
    const host = installHost();
    const { unmount } = renderScreen();
    await screen.findByRole("article", { name: "Microsoft 365" });
    await waitFor(() => expect(host.listeners()).toBe(1));

    host.deliver("norva://settings?status=success");
    host.deliver("https://oauth-callback/outlook?status=success");
    expect(console.warn).toHaveBeenCalledTimes(2);
    expect(vi.mocked(console.warn).mock.calls.map(([tag]) => tag)).toEqual(["[DeepLink] Rejected:", "[DeepLink] Rejected:"]);
    expect(screen.queryByText(messages.connectionSuccessful)).not.toBeInTheDocument();

    host.deliver("norva://oauth-callback/outlook?status=success");
    expect(screen.getByText(messages.connectionSuccessful)).toBeInTheDocument();
    unmount();
    expect(host.listeners()).toBe(0);
  });

  it("a full sync asks first, then starts and opens the progress dialog", async () => {
    const network = serve(connectedOutlook, (request) => {
      const path = new URL(request.url).pathname;
      if (path === "/api/integrations/outlook/full-sync") return jsonResponse({ status: "queued" });
      if (path === "/api/integrations/outlook/sync-progress") return jsonResponse({ phase: "syncing_emails", progress_percent: 30, emails_found: 42 });
      return undefined;
    });
    const user = userEvent.setup({ delay: null });
    renderScreen();
    await user.click(await screen.findByRole("button", { name: screenTexts.sync }));

    const confirm = screen.getByRole("alertdialog", { name: syncConfirmTexts.da.title });
    await user.click(within(confirm).getByRole("button", { name: syncConfirmTexts.da.cancel }));
    expect(network.requests.some((request) => request.url.endsWith("/full-sync"))).toBe(false);

    await user.click(screen.getByRole("button", { name: screenTexts.sync }));
    await user.click(screen.getByRole("button", { name: syncConfirmTexts.da.confirm }));

    const dialog = await screen.findByRole("dialog", { name: syncDialogTexts.da.title });
    expect(await within(dialog).findByText("42")).toBeInTheDocument();
    expect(network.requests.find((request) => request.url.endsWith("/full-sync"))?.method).toBe("POST");
  });

  it("a sync that cannot start says so and opens no dialog", async () => {
    serve(connectedOutlook, (request) => (request.url.endsWith("/full-sync") ? jsonResponse({ detail: "busy" }, 409) : undefined));
    const user = userEvent.setup({ delay: null });
    renderScreen();
    await user.click(await screen.findByRole("button", { name: screenTexts.sync }));
    await user.click(screen.getByRole("button", { name: syncConfirmTexts.da.confirm }));
    expect(await screen.findByRole("alert")).toHaveTextContent(messages.couldNotStartSync);
    expect(screen.queryByRole("dialog", { name: syncDialogTexts.da.title })).not.toBeInTheDocument();
  });

  it("disconnects at once without deleting data and reads the list again", async () => {
    let connected = true;
    const network = serve(undefined, (request) => {
      const path = new URL(request.url).pathname;
      if (path === "/api/integrations") return jsonResponse(connected ? connectedOutlook : nothingConnected);
      if (path === "/api/oauth/disconnect") {
        connected = false;
        return new Response(null, { status: 204 });
      }
      return undefined;
    });
    const user = userEvent.setup({ delay: null });
    renderScreen();
    await user.click(await screen.findByRole("button", { name: screenTexts.disconnect }));

    expect(await screen.findByRole("button", { name: "Forbind Microsoft 365" })).toBeInTheDocument();
    const sent = network.requests.find((request) => request.url.includes("/oauth/disconnect")) as SeenRequest;
    expect(sent.method).toBe("DELETE");
    expect([...new URL(sent.url).searchParams]).toEqual([
      ["tenant_id", "ten-1"],
      ["integration_type", "outlook"],
      ["user_id", "usr-1"],
    ]);
    expect(screen.getByText(messages.integrationDisconnected)).toBeInTheDocument();
  });
});
