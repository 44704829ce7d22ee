import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { initializeApiClient } from "@/core/api/config";
import { localStore } from "@/core/session/localStore";
import { installFakeNetwork, jsonResponse, textResponse, type FakeHandler } from "@/core/testing/fakeNetwork";
import { LanguagePicker } from "./LanguagePicker";
import { LanguageProvider, useLanguage, useTexts } from "./LanguageProvider";
import type { Language } from "./languages";
import { statusTexts } from "./statusTexts";

let current: ReturnType<typeof useLanguage>;

function Probe() {
  current = useLanguage();
  const texts = useTexts(statusTexts);
  return <p>{current.isLoading ? "loading" : `${current.language}: ${texts.networkError}`}</p>;
}

function patchBodies(requests: { method: string; url: string; body: unknown }[]) {
  return requests.filter((r) => r.method === "PATCH" && r.url.endsWith("/auth/profile")).map((r) => JSON.parse(r.body as string));
}

async function start(systemLocale: string, handler: FakeHandler = () => textResponse("", 404), rememberedLanguage?: Language) {
  vi.spyOn(navigator, "language", "get").mockReturnValue(systemLocale);
  const network = installFakeNetwork(handler);
  render(
    <LanguageProvider rememberedLanguage={rememberedLanguage}>
      <Probe />
      <LanguagePicker />
    </LanguageProvider>,
  );
  await screen.findByText(/^\w\w: /, undefined, { timeout: 5000 });
  return network;
}

beforeEach(() => {
  window.localStorage.clear();
  initializeApiClient({ baseUrl: "http://127.0.0.1:9999/api", storage: localStore.plain, secureStorage: localStore.secure });
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("LanguageProvider start-up choice", () => {
  it.each([
    ["nb-NO", "no", "no: Nettverksfeil"],
    ["fr-FR", "en", "en: Network Error"],
    ["en-GB", "en", "en: Network Error"],
  ])("a first start on %s selects and stores %s", async (locale, language, shown) => {
    const network = await start(locale);
    expect(screen.getByText(shown)).toBeInTheDocument();
    expect(window.localStorage.getItem("norva_language")).toBe(language);
    expect(network.requests).toHaveLength(0);
  });

  it("replaces a stored unknown language with the system language and rewrites it", async () => {
    window.localStorage.setItem("norva_language", "xx");
    await start("sv-SE");
    expect(current.language).toBe("sv");
    expect(window.localStorage.getItem("norva_language")).toBe("sv");
  });

  it("signed in, the profile's language wins over the stored one", async () => {
    window.localStorage.setItem("norva_language", "de");
    window.localStorage.setItem("token", "t");
    const network = await start("da-DK", () => jsonResponse({ language: "en", name: "Anna" }));
    expect(current.language).toBe("en");
    expect(window.localStorage.getItem("norva_language")).toBe("en");
    expect(network.requests[0]).toMatchObject({ method: "GET", url: "http://127.0.0.1:9999/api/auth/profile" });
  });

  it("a language the host remembered wins over a stale stored one and is stored again; the profile still wins", async () => {
    window.localStorage.setItem("norva_language", "da");
    await start("da-DK", undefined, "en");
    expect(current.language).toBe("en");
    expect(window.localStorage.getItem("norva_language")).toBe("en");
    cleanup();

    window.localStorage.setItem("token", "t");
    await start("da-DK", () => jsonResponse({ language: "da", name: "Anna" }), "en");
    expect(current.language).toBe("da");
  });

  it("a failed profile fetch keeps the stored language", async () => {
    window.localStorage.setItem("norva_language", "de");
    window.localStorage.setItem("token", "t");
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    await start("da-DK", () => textResponse("boom", 500));
    expect(current.language).toBe("de");
  });
});

describe("setLanguage", () => {
  it.each([
    ["sv", { language: "en" }],
    ["da", { language: "da" }],
  ])("signed in, choosing %s shows it at once and sends %j to the profile", async (code, sent) => {
    window.localStorage.setItem("norva_language", "en");
    window.localStorage.setItem("token", "t");
    const network = await start("da-DK", (request) => jsonResponse(request.method === "GET" ? { language: "en" } : {}));

    act(() => current.setLanguage(code));

    expect(current.language).toBe(code);
    expect(window.localStorage.getItem("norva_language")).toBe(code);
    await waitFor(() => expect(patchBodies(network.requests)).toEqual([sent]));
  });

  it("ignores a code outside the five and sends nothing when signed out", async () => {
    const network = await start("de-DE");
    act(() => current.setLanguage("fr"));
    expect(current.language).toBe("de");
    act(() => current.setLanguage("no"));
    expect(current.language).toBe("no");
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(network.requests).toHaveLength(0);
  });
});

describe("LanguagePicker", () => {
  it("shows the current language, lists the five with the current one marked, and switches on a choice", async () => {
    const user = userEvent.setup();
    await start("da-DK");

    const button = screen.getByRole("button", { name: /Dansk/ });
    expect(button).toHaveTextContent("DA▼");
    await user.click(button);

    const items = screen.getAllByRole("menuitem");
    expect(items.map((item) => item.textContent)).toEqual(["DADansk", "ENEnglish", "NONorsk", "SVSvenska", "DEDeutsch"]);
    expect(items[0]).toHaveAttribute("aria-current", "true");

    await user.click(screen.getByRole("menuitem", { name: /Deutsch/ }));

    expect(screen.queryByRole("menu")).not.toBeInTheDocument();
    expect(screen.getByText("de: Netzwerkfehler")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: /Deutsch/ })).toHaveTextContent("DE▼");
  });
});
