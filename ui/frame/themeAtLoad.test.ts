import { applyThemeAtLoad, themeAtLoad } from "./themeAtLoad";

function platformPrefersDark(dark: boolean) {
  window.matchMedia = ((query: string) => ({
    matches: dark && query === "(prefers-color-scheme: dark)",
  })) as unknown as typeof window.matchMedia;
}

afterEach(() => {
  localStorage.clear();
  document.documentElement.classList.remove("dark");
});

describe("theme at load", () => {
  it.each([
    ["dark", false, true, "dark"],
    ["light", true, false, "light"],
    ["system", true, true, "system"],
    ["system", false, false, "system"],
    [null, true, true, null],
    ["sepia", true, true, null],
    ["sepia", false, false, null],
  ])("stored %s on a platform preferring dark=%s → dark class %s", async (stored, platformDark, dark, remembered) => {
    if (stored) localStorage.setItem("norva_theme", stored);
    platformPrefersDark(platformDark);
    await applyThemeAtLoad();
    expect(document.documentElement.classList.contains("dark")).toBe(dark);
    expect(themeAtLoad()).toBe(remembered);
  });
});
