import { act, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter, useLocation } from "react-router-dom";
import { SPLASH_FLAG_KEY } from "./splash/splashFlag";
import { StartScreen } from "./StartScreen";
import type { LoginScreenProps } from "./routes/routeTable";

// The sign-in screen reports a stored session through onSignedIn.
vi.mock("./routes/routeTable", async (importOriginal) => ({
  ...(await importOriginal<typeof import("./routes/routeTable")>()),
  LoginScreen: ({ onSignedIn }: LoginScreenProps) => (
    <button type="button" onClick={onSignedIn}>
      Log ind
    </button>
  ),
}));

// The start screen stands in by its heading; its data needs no service here.
vi.mock("@/features/dashboard", () => ({ DashboardScreen: () => <h1>Dashboard</h1>, DailyOverviewScreen: () => null }));

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((onResolve) => (resolve = onResolve));
  return { promise, resolve };
}

function PathProbe() {
  return <span data-testid="path">{useLocation().pathname}</span>;
}

function renderStart(path: string, checkSession: () => Promise<boolean>) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <StartScreen checkSession={checkSession} />
      <PathProbe />
    </MemoryRouter>,
  );
}

const splash = () => screen.queryByTestId("splash");
// The signed-in frame is its own chunk: let its import finish.
const loadSignedInCode = () => act(() => vi.dynamicImportSettled());
const waiting = () => screen.queryByTestId("session-waiting");

let focusWindow: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  sessionStorage.clear();
  vi.useFakeTimers();
  focusWindow = vi.spyOn(window, "focus").mockImplementation(() => {});
});
afterEach(() => vi.useRealTimers());

describe("StartScreen", () => {
  it("shows the splash for 1500 ms, then waits for the session check, then the routes", async () => {
    const check = deferred<boolean>();
    renderStart("/inbox/5", () => check.promise);
    expect(splash()).toHaveAttribute("data-phase", "entering");
    act(() => vi.advanceTimersByTime(100));
    expect(splash()).toHaveAttribute("data-phase", "shown");
    act(() => vi.advanceTimersByTime(899));
    expect(splash()).toHaveAttribute("data-phase", "shown");
    act(() => vi.advanceTimersByTime(1));
    expect(splash()).toHaveAttribute("data-phase", "exiting");
    expect(sessionStorage.getItem(SPLASH_FLAG_KEY)).toBeNull();
    act(() => vi.advanceTimersByTime(500));
    expect(splash()).not.toBeInTheDocument();
    expect(sessionStorage.getItem(SPLASH_FLAG_KEY)).toBe("true");
    expect(focusWindow).toHaveBeenCalled();
    expect(waiting()).toBeInTheDocument();
    await act(async () => check.resolve(false));
    expect(waiting()).not.toBeInTheDocument();
    expect(screen.getByTestId("path")).toHaveTextContent("/login");
  });

  it("keeps the splash up even when the session check ends first", async () => {
    renderStart("/", async () => true);
    await act(async () => {});
    expect(splash()).toBeInTheDocument();
    await act(async () => vi.advanceTimersByTime(1500));
    await loadSignedInCode();
    expect(screen.getByTestId("path")).toHaveTextContent("/dashboard");
  });

  it("skips the splash once this session has shown it", async () => {
    sessionStorage.setItem(SPLASH_FLAG_KEY, "true");
    const check = deferred<boolean>();
    renderStart("/", () => check.promise);
    expect(splash()).not.toBeInTheDocument();
    expect(waiting()).toBeInTheDocument();
    await act(async () => check.resolve(true));
    await loadSignedInCode();
    expect(screen.getByTestId("path")).toHaveTextContent("/dashboard");
  });

  it("treats a failing session check as signed out", async () => {
    sessionStorage.setItem(SPLASH_FLAG_KEY, "true");
    renderStart("/tasks", () => Promise.reject(new Error("store locked")));
    await act(async () => {});
    expect(screen.getByTestId("path")).toHaveTextContent("/login");
  });

  it("a sign-in opens the signed-in routes at /dashboard without a reload", async () => {
    sessionStorage.setItem(SPLASH_FLAG_KEY, "true");
    renderStart("/inbox/5", async () => false);
    await act(async () => {});
    expect(screen.getByTestId("path")).toHaveTextContent("/login");
    fireEvent.click(screen.getByRole("button", { name: "Log ind" }));
    await loadSignedInCode();
    expect(screen.getByTestId("path")).toHaveTextContent("/dashboard");
    expect(screen.getByTestId("signed-in-frame")).toBeInTheDocument();
  });
});
