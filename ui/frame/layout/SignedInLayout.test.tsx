import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router-dom";
import { LanguageProvider } from "@/core/i18n";
import type { Language } from "@/core/i18n";
import { ThemeProvider } from "@/core/theme";
import { setUpTestClient } from "@/core/testing/apiClient";
import { installFakeNetwork, jsonResponse } from "@/core/testing/fakeNetwork";
import type { SeenRequest } from "@/core/testing/fakeNetwork";
import { AppModeProvider } from "../appMode/AppModeProvider";
import type { AppMode } from "../appMode/appModeLoad";
import { SignedInLayout } from "./SignedInLayout";

type Answers = Record<string, unknown>;

const notFound = () => jsonResponse({ detail: "Not Found" }, 404, "Not Found");

function answer(answers: Answers) {
  return (request: SeenRequest) => {
    const path = new URL(request.url).pathname.replace(/^\/api/, "");
    return path in answers ? jsonResponse(answers[path]) : notFound();
  };
}

function CurrentPath() {
  return <p data-testid="current-path">{useLocation().pathname}</p>;
}

function appModeSources(mode: AppMode) {
  return {
    isSignedIn: async () => true,
    readStoredMode: async () => mode,
    storeMode: async () => {},
    fetchPreferences: async () => ({ app_mode: mode }),
    savePreferences: async () => ({}),
  };
}

interface FrameOptions {
  answers?: Answers;
  language?: Language;
  mode?: AppMode;
}

async function renderFrame({ answers = {}, language = "en", mode = "full" }: FrameOptions = {}) {
  await setUpTestClient({ token: "token", tenant_id: "tenant-1", user_id: "user-1" });
  const network = installFakeNetwork(answer(answers));
  render(
    <ThemeProvider defaultTheme="light" syncWithService={false}>
      <LanguageProvider defaultLanguage={language} syncWithService={false}>
        <AppModeProvider sources={appModeSources(mode)}>
          <MemoryRouter initialEntries={["/dashboard"]}>
            <Routes>
              <Route path="/" element={<SignedInLayout />}>
                <Route path="*" element={<CurrentPath />} />
              </Route>
            </Routes>
          </MemoryRouter>
        </AppModeProvider>
      </LanguageProvider>
    </ThemeProvider>,
  );
  await act(async () => {});
  return { network, user: userEvent.setup() };
}

const currentPath = () => screen.getByTestId("current-path").textContent;
const navigation = () => screen.getByRole("navigation");

beforeEach(() => {
  localStorage.clear();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  delete window.__NORVA_HOST__;
});

describe("sidebar", () => {
  it("starts collapsed with icon-only entries and expands with the header button", async () => {
    const { user } = await renderFrame();
    expect(within(navigation()).getByRole("link", { name: "Inbox" })).toBeInTheDocument();
    expect(within(navigation()).queryByText("Ctrl+1")).not.toBeInTheDocument();
    expect(screen.queryByText("Search or command...")).not.toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Udvid (Ctrl+B)" }));
    expect(within(navigation()).getByText("Ctrl+1")).toBeInTheDocument();
    expect(screen.getByText("Search or command...")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Minimer (Ctrl+B)" })).toBeInTheDocument();
    expect(within(navigation()).getByRole("link", { name: /Dashboard/ })).toHaveAttribute("aria-current", "page");

    // Collapsed, a click on the header expands; expanded, it changes nothing.
    const header = screen.getByRole("complementary").querySelector("svg")!;
    await user.click(screen.getByRole("button", { name: "Minimer (Ctrl+B)" }));
    await user.click(header);
    expect(screen.getByRole("button", { name: "Minimer (Ctrl+B)" })).toBeInTheDocument();
    await user.click(header);
    expect(screen.getByRole("button", { name: "Minimer (Ctrl+B)" })).toBeInTheDocument();
  });

  it.each([
    ["full", ["Dashboard", "Inbox", "Tasks", "Calendar", "Deals", "Customers", "AI Control Center", "Knowledge", "Settings"]],
    ["email", ["Dashboard", "Inbox", "Tasks", "Calendar", "AI Control Center", "Knowledge", "Settings"]],
  ] as const)("in %s mode lists %j", async (mode, labels) => {
    await renderFrame({ mode });
    const links = within(navigation()).getAllByRole("link");
    expect(links.map((link) => link.getAttribute("aria-label"))).toEqual(labels);
  });

  it("shows the tenant's company with one member, the avatar letter of the e-mail and 'User'", async () => {
    const { user } = await renderFrame({
      answers: {
        "/auth/profile": { name: "", email: "anna@firma.dk" },
        "/auth/tenant": { id: "tenant-1", name: "firma", company_name: "Firma ApS" },
      },
    });
    await user.click(screen.getByRole("button", { name: "Udvid (Ctrl+B)" }));
    expect(screen.getByText("Firma ApS")).toBeInTheDocument();
    expect(screen.getByText("1 member")).toBeInTheDocument();
    expect(screen.getByText("A")).toBeInTheDocument();
    expect(screen.getByText("User")).toBeInTheDocument();

    await user.click(screen.getByText("Firma ApS"));
    expect(currentPath()).toBe("/organization");
    await user.click(screen.getByText("User"));
    expect(currentPath()).toBe("/profile");
  });

  it("shows the organisation with its member count and never asks for the tenant", async () => {
    const { network, user } = await renderFrame({
      answers: {
        "/organizations/me": { id: "org-1", name: "Holm & Co", settings: "{}" },
        "/organizations/me/members": [{ user_id: "a" }, { user_id: "b" }, { user_id: "c" }],
      },
    });
    await user.click(screen.getByRole("button", { name: "Udvid (Ctrl+B)" }));
    expect(screen.getByText("Holm & Co")).toBeInTheDocument();
    expect(screen.getByText("3 members")).toBeInTheDocument();
    expect(network.requests.some((request) => request.url.endsWith("/auth/tenant"))).toBe(false);
  });

  it("shows no badge without organisation and tenant, and logs the failure only", async () => {
    await renderFrame({ answers: {} });
    expect(screen.queryByRole("button", { name: "Company" })).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Profile" })).toHaveTextContent("U");
    expect(console.error).toHaveBeenCalledWith("[Layout] Failed to load user profile:", expect.anything());
  });

  it("cycles the theme light, dark, system with the Danish tooltip", async () => {
    const { user } = await renderFrame();
    await user.click(screen.getByRole("button", { name: "Udvid (Ctrl+B)" }));
    await user.click(screen.getByRole("button", { name: "Skift til mørkt tema" }));
    expect(document.documentElement).toHaveClass("dark");
    await user.click(screen.getByRole("button", { name: "Skift til system tema" }));
    expect(screen.getByRole("button", { name: "Skift til lyst tema" })).toBeInTheDocument();
  });

  it("switches the language from the footer and sends the host the new menu texts", async () => {
    const invoke = vi.fn<(command: string, args?: object) => Promise<unknown>>(async () => null);
    window.__NORVA_HOST__ = { invoke, listen: async () => () => {} };
    const { user } = await renderFrame();
    await user.click(screen.getByRole("button", { name: "Udvid (Ctrl+B)" }));
    await user.click(screen.getByRole("button", { name: /Choose language/ }));
    await user.click(await screen.findByRole("menuitem", { name: /Deutsch/ }));
    expect(within(navigation()).getByText("Posteingang")).toBeInTheDocument();
    const menuTexts = invoke.mock.calls
      .filter(([command]) => command === "set_menu_texts")
      .map(([, args]) => (args as { texts: { file: string } }).texts.file);
    expect(menuTexts).toEqual(["File", "Datei"]);
  });
});

describe("shortcuts and host actions", () => {
  it("navigates with Ctrl+digits from inside a text field, and Ctrl+4 does nothing in email mode", async () => {
    const { user } = await renderFrame({ mode: "email" });
    const field = document.body.appendChild(document.createElement("input"));
    field.focus();
    await user.keyboard("{Control>}1{/Control}");
    expect(currentPath()).toBe("/inbox");
    await user.keyboard("{Control>}4{/Control}");
    expect(currentPath()).toBe("/inbox");
    await user.keyboard("{Control>},{/Control}");
    expect(currentPath()).toBe("/settings");
    field.remove();
  });

  it("toggles the sidebar with Ctrl+B but not Ctrl+Shift+B, and runs a palette command from Ctrl+K", async () => {
    const { user } = await renderFrame();
    await user.keyboard("{Control>}{Shift>}B{/Shift}{/Control}");
    expect(screen.getByRole("button", { name: "Udvid (Ctrl+B)" })).toBeInTheDocument();
    await user.keyboard("{Control>}b{/Control}");
    expect(screen.getByRole("button", { name: "Minimer (Ctrl+B)" })).toBeInTheDocument();

    await user.keyboard("{Control>}k{/Control}");
    await user.type(await screen.findByRole("combobox"), "sidebar{Enter}");
    expect(screen.queryByRole("combobox")).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Udvid (Ctrl+B)" })).toBeInTheDocument();
  });

  it("answers the host's app actions and ignores unknown ones", async () => {
    let sendAction: (payload: unknown) => void = () => {};
    window.__NORVA_HOST__ = {
      invoke: async () => null,
      listen: async (event, handler) => {
        if (event === "app-action") sendAction = handler;
        return () => {};
      },
    };
    await renderFrame();
    await act(async () => sendAction("toggle-sidebar"));
    expect(screen.getByRole("button", { name: "Minimer (Ctrl+B)" })).toBeInTheDocument();
    await act(async () => sendAction("launch-rockets"));
    await act(async () => sendAction("new-draft"));
    expect(currentPath()).toBe("/inbox");
    expect(screen.queryByRole("combobox")).not.toBeInTheDocument();
    await act(async () => sendAction("command-palette"));
    expect(await screen.findByRole("combobox")).toBeInTheDocument();
  });
});

describe("connection-lost bar", () => {
  it("appears while offline and goes away when the connection is back", async () => {
    const online = vi.spyOn(navigator, "onLine", "get").mockReturnValue(true);
    await renderFrame();
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
    online.mockReturnValue(false);
    await act(async () => window.dispatchEvent(new Event("offline")));
    expect(screen.getByRole("alert")).toHaveTextContent("Connection lost – Check your internet connection and try again.");
    online.mockReturnValue(true);
    await act(async () => window.dispatchEvent(new Event("online")));
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
  });
});
