import { act, render, screen } from "@testing-library/react";
import { MemoryRouter, useLocation } from "react-router-dom";
import { escapedRejections } from "@/core/testing/escapedRejections";
import { useHostNavigation } from "./useHostNavigation";

function Navigation() {
  useHostNavigation();
  const location = useLocation();
  return <span data-testid="path">{location.pathname + location.search}</span>;
}

function fakeHost() {
  const handlers = new Map<string, (payload: unknown) => void>();
  const unsubscribe = vi.fn();
  window.__NORVA_HOST__ = {
    invoke: vi.fn(),
    listen: vi.fn(async (event: string, handler: (payload: unknown) => void) => {
      handlers.set(event, handler);
      return unsubscribe;
    }),
  };
  return { emit: (event: string, payload: unknown) => handlers.get(event)?.(payload), unsubscribe };
}

afterEach(() => {
  delete window.__NORVA_HOST__;
});

describe("navigate-to from the host", () => {
  it("makes the payload the current route and unsubscribes when the UI goes", async () => {
    const host = fakeHost();
    const { unmount } = render(
      <MemoryRouter initialEntries={["/dashboard"]}>
        <Navigation />
      </MemoryRouter>,
    );
    await act(async () => {});
    const path = () => screen.getByTestId("path").textContent;
    act(() => host.emit("navigate-to", "/settings/ai"));
    expect(path()).toBe("/settings/ai");
    act(() => host.emit("navigate-to", "/deals?id=17"));
    expect(path()).toBe("/deals?id=17");
    act(() => host.emit("navigate-to", { path: "/inbox" }));
    expect(path()).toBe("/deals?id=17");
    unmount();
    expect(host.unsubscribe).toHaveBeenCalledTimes(1);
  });

  it("unsubscribes when the UI goes before the subscription is confirmed", async () => {
    const host = fakeHost();
    const { unmount } = render(
      <MemoryRouter>
        <Navigation />
      </MemoryRouter>,
    );
    unmount();
    await act(async () => {});
    expect(host.unsubscribe).toHaveBeenCalledTimes(1);
  });

  it("works as a plain web page without the host: the refused subscription is caught", async () => {
    const escaped = await escapedRejections(async () => {
      render(
        <MemoryRouter initialEntries={["/inbox"]}>
          <Navigation />
        </MemoryRouter>,
      );
      await act(async () => {});
    });
    expect(escaped).toEqual([]);
    expect(screen.getByTestId("path").textContent).toBe("/inbox");
  });
});
