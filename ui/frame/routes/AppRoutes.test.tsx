import { render, screen } from "@testing-library/react";
import { MemoryRouter, useLocation, useNavigationType } from "react-router-dom";
import { AppRoutes } from "./AppRoutes";

// Routing only: the start screens stand in by their headings.
vi.mock("@/features/dashboard", () => ({
  DashboardScreen: () => <h1>Dashboard</h1>,
  DailyOverviewScreen: () => <h1>Daily overview</h1>,
}));

function LocationProbe() {
  const location = useLocation();
  const navigationType = useNavigationType();
  return <span data-testid="location">{`${navigationType} ${location.pathname}${location.search}`}</span>;
}

function renderAt(path: string, signedIn: boolean) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <AppRoutes signedIn={signedIn} onSignedIn={() => {}} />
      <LocationProbe />
    </MemoryRouter>,
  );
}

// The sign-in screen and the signed-in frame are chunks of their own; fetching them once up front
// keeps the first test's wait short.
beforeAll(() => Promise.all([import("@/core/login"), import("@/frame/layout/SignedInLayout")]));

const location = () => screen.getByTestId("location").textContent;
const frame = () => screen.queryByTestId("signed-in-frame");

describe("route guards", () => {
  describe("signed out", () => {
    it.each(["/inbox/5", "/", "/dashboard", "/settings/ai", "/nothing-here"])(
      "%s redirects to /login, replacing the entry",
      async (path) => {
        renderAt(path, false);
        expect(location()).toBe("REPLACE /login");
        expect(await screen.findByRole("heading", { name: "Velkommen tilbage" }, { timeout: 10_000 })).toBeInTheDocument();
        expect(frame()).not.toBeInTheDocument();
      },
    );

    it("shows /login as it is", async () => {
      renderAt("/login", false);
      expect(location()).toBe("POP /login");
      expect(await screen.findByRole("heading", { name: "Velkommen tilbage" }, { timeout: 10_000 })).toBeInTheDocument();
    });
  });

  describe("signed in", () => {
    it("sends the index to /dashboard, replacing the entry", async () => {
      renderAt("/", true);
      expect(await screen.findByRole("heading", { name: "Dashboard" }, { timeout: 10_000 })).toBeInTheDocument();
      expect(location()).toBe("REPLACE /dashboard");
    });

    it.each([
      ["/weekly-reports?week=9", "Weekly reports"],
      ["/guides?topic=tools", "Guides"],
      ["/agents/3/jobs/9", "Research job"],
      ["/settings/llm-provider?tab=model", "AI provider"],
      ["/dashboard/daily-overview", "Daily overview"],
    ])("%s shows its screen inside the frame, query kept", async (path, heading) => {
      renderAt(path, true);
      expect(await screen.findByRole("heading", { name: heading })).toBeInTheDocument();
      expect(location()).toBe(`POP ${path}`);
      expect(frame()).toContainElement(screen.getByRole("heading", { name: heading }));
    });

    it("keeps /login reachable, outside the frame", async () => {
      renderAt("/login", true);
      expect(await screen.findByRole("heading", { name: "Velkommen tilbage" }, { timeout: 10_000 })).toBeInTheDocument();
      expect(frame()).not.toBeInTheDocument();
    });

    it.each(["/nothing-here", "/inbox/5/extra"])("%s matches nothing and shows an empty window", (path) => {
      vi.spyOn(console, "warn").mockImplementation(() => {});
      renderAt(path, true);
      expect(location()).toBe(`POP ${path}`);
      expect(frame()).not.toBeInTheDocument();
      expect(screen.queryByRole("heading")).not.toBeInTheDocument();
    });

    it("loads the AI settings screen on first use, showing Loading... meanwhile", async () => {
      renderAt("/settings/ai", true);
      expect(await screen.findByRole("status")).toHaveTextContent("Indlæser...");
      expect(await screen.findByRole("heading", { name: "AI settings" })).toBeInTheDocument();
    });
  });
});
