import { act, render, screen } from "@testing-library/react";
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

  it("is dark from a stored dark theme", async () => {
    localStorage.setItem("kavio_theme", "dark");
    render(<SplashScreen onComplete={() => {}} />);
    await act(async () => {});
    expect(screen.getByTestId("splash")).toHaveAttribute("data-theme", "dark");
  });
});
