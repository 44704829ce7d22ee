import { act, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { initializeApiClient } from "@/core/api/config";
import { localStore } from "@/core/session/localStore";
import { installFakeNetwork, jsonResponse, textResponse, type FakeHandler } from "@/core/testing/fakeNetwork";
import { ThemeProvider, useTheme, type Theme } from "./ThemeProvider";

/** A platform colour-scheme preference that a test can flip. */
function fakeColourScheme(dark: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    get matches() {
      return dark;
    },
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  };
  vi.stubGlobal("matchMedia", vi.fn(() => query));
  return {
    set(nextDark: boolean) {
      dark = nextDark;
      act(() => listeners.forEach((listener) => listener()));
    },
  };
}

let current: ReturnType<typeof useTheme>;

function Probe() {
  current = useTheme();
  return <p>{current.isLoading ? "loading" : `${current.theme}/${current.resolvedTheme}`}</p>;
}

async function start(handler: FakeHandler = () => textResponse("", 404), rememberedTheme?: Theme) {
  const network = installFakeNetwork(handler);
  render(
    <ThemeProvider rememberedTheme={rememberedTheme}>
      <Probe />
    </ThemeProvider>,
  );
  await screen.findByText(/\//, undefined, { timeout: 5000 });
  return network;
}

const isDarkRoot = () => document.documentElement.classList.contains("dark");

beforeEach(() => {
  window.localStorage.clear();
  document.documentElement.classList.remove("dark");
  initializeApiClient({ baseUrl: "http://127.0.0.1:9999/api", storage: localStore.plain, secureStorage: localStore.secure });
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("ThemeProvider at start", () => {
  it("a stored system theme follows the platform's preference as it changes", async () => {
    const scheme = fakeColourScheme(true);
    window.localStorage.setItem("norva_theme", "system");
    await start();
    expect(screen.getByText("system/dark")).toBeInTheDocument();
    expect(isDarkRoot()).toBe(true);

    scheme.set(false);
    expect(screen.getByText("system/light")).toBeInTheDocument();
    expect(isDarkRoot()).toBe(false);
  });

  it("a theme the host remembered wins over a stale stored one, is stored again, and the service is not asked", async () => {
    fakeColourScheme(false);
    window.localStorage.setItem("norva_theme", "light");
    window.localStorage.setItem("token", "t");
    const network = await start(undefined, "dark");
    expect(current.theme).toBe("dark");
    expect(isDarkRoot()).toBe(true);
    expect(window.localStorage.getItem("norva_theme")).toBe("dark");
    expect(network.requests).toHaveLength(0);
  });

  it("uses a stored light or dark theme without asking the service", async () => {
    fakeColourScheme(false);
    window.localStorage.setItem("norva_theme", "dark");
    window.localStorage.setItem("token", "t");
    const network = await start();
    expect(current.resolvedTheme).toBe("dark");
    expect(isDarkRoot()).toBe(true);
    expect(network.requests).toHaveLength(0);
  });

  it.each([
    [{ theme_preference: "dark", dark_mode: false }, "dark"],
    [{ theme_preference: "sepia", dark_mode: true }, "dark"],
    [{ dark_mode: false }, "light"],
    [{ theme_preference: "system" }, "system"],
  ])("with an unusable stored value and signed in, preferences %j give %s (stored)", async (preferences, theme) => {
    fakeColourScheme(false);
    window.localStorage.setItem("norva_theme", "blue");
    window.localStorage.setItem("token", "t");
    const network = await start(() => jsonResponse(preferences));
    expect(current.theme).toBe(theme);
    expect(window.localStorage.getItem("norva_theme")).toBe(theme);
    expect(network.requests[0].url).toBe("http://127.0.0.1:9999/api/auth/preferences");
  });

  it.each([
    ["signed out", null, () => jsonResponse({ theme_preference: "dark" })],
    ["the preference read fails", "t", () => textResponse("", 500)],
  ])("%s, the default system theme is used and nothing stored", async (_, token, handler) => {
    fakeColourScheme(false);
    if (token) window.localStorage.setItem("token", token);
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    await start(handler);
    expect(current.theme).toBe("system");
    expect(window.localStorage.getItem("norva_theme")).toBeNull();
  });
});

describe("setTheme", () => {
  it.each([
    ["dark", false, { dark_mode: true, theme_preference: "dark" }],
    ["light", true, { dark_mode: false, theme_preference: "light" }],
    ["system", true, { dark_mode: true, theme_preference: "system" }],
  ] as const)("signed in, %s applies at once, is stored and sent", async (theme, platformDark, sent) => {
    fakeColourScheme(platformDark);
    window.localStorage.setItem("norva_theme", theme === "dark" ? "light" : "dark");
    window.localStorage.setItem("token", "t");
    const network = await start(() => jsonResponse({}));

    act(() => current.setTheme(theme));

    expect(current.theme).toBe(theme);
    expect(isDarkRoot()).toBe(sent.dark_mode);
    expect(window.localStorage.getItem("norva_theme")).toBe(theme);
    await waitFor(() => expect(network.requests.filter((r) => r.method === "PATCH")).toHaveLength(1));
    expect(JSON.parse(network.requests.find((r) => r.method === "PATCH")!.body as string)).toEqual(sent);
  });

  it("signed out, applies the theme locally and sends nothing", async () => {
    fakeColourScheme(false);
    const network = await start();
    act(() => current.setTheme("dark"));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(network.requests).toHaveLength(0);
    expect(isDarkRoot()).toBe(true);
  });
});
