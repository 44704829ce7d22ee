import { act, render, screen } from "@testing-library/react";
import { applyThemeAtLoad } from "@/frame/themeAtLoad";
import { SplashScreen } from "./SplashScreen";

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  document.documentElement.classList.remove("dark");
});
afterEach(() => vi.useRealTimers());

describe("SplashScreen", () => {
  it("shows the mark, the word, a progress bar and twenty particles", () => {
    render(<SplashScreen onComplete={() => {}} />);
    const splash = screen.getByTestId("splash");
    expect(splash).toHaveTextContent("norva");
    expect(splash.querySelector(".norva-splash-progress")).not.toBeNull();
    expect(splash.querySelectorAll(".norva-splash-particle")).toHaveLength(20);
  });

  it("turns dark when the root gets the dark class while it shows", async () => {
    render(<SplashScreen onComplete={() => {}} />);
    await act(async () => {});
    expect(screen.getByTestId("splash")).toHaveAttribute("data-theme", "light");
    await act(async () => document.documentElement.classList.add("dark"));
    expect(screen.getByTestId("splash")).toHaveAttribute("data-theme", "dark");
  });

  it("stays dark for a stored dark theme even while the root flips", async () => {
    localStorage.setItem("norva_theme", "dark");
    await applyThemeAtLoad();
    render(<SplashScreen onComplete={() => {}} />);
    await act(async () => document.documentElement.classList.remove("dark"));
    expect(screen.getByTestId("splash")).toHaveAttribute("data-theme", "dark");
  });
});
