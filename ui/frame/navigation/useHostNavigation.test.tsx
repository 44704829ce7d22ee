import { act, render, screen } from "@testing-library/react";
import { MemoryRouter, useLocation } from "react-router-dom";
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
    act(() => host.emit("navigate-to", "/settings/ai"));
    expect(screen.getByTestId("path")).toHaveTextContent("/settings/ai");
    act(() => host.emit("navigate-to", "/deals?id=17"));
    expect(screen.getByTestId("path")).toHaveTextContent("/deals?id=17");
    unmount();
    expect(host.unsubscribe).toHaveBeenCalledTimes(1);
  });

  it("works as a plain web page without the host", async () => {
    render(
      <MemoryRouter initialEntries={["/inbox"]}>
        <Navigation />
      </MemoryRouter>,
    );
    await act(async () => {});
    expect(screen.getByTestId("path")).toHaveTextContent("/inbox");
  });
});
