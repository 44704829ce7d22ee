import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { LanguageProvider } from "@/core/i18n";
import { GLOBAL_REFRESH_EVENT } from "@/frame/globalRefresh";
import { ToastService, useToast } from "./ToastService";
import type { ToastApi } from "./ToastService";
import type { ToastInput } from "./toastModel";

function renderService({ language }: { language?: "en" } = {}): ToastApi {
  let api: ToastApi | undefined;
  function Capture() {
    api = useToast();
    return null;
  }
  const service = (
    <ToastService>
      <Capture />
    </ToastService>
  );
  render(
    language ? (
      <LanguageProvider defaultLanguage={language} syncWithService={false}>
        {service}
      </LanguageProvider>
    ) : (
      service
    ),
  );
  return api!;
}

function shownToasts() {
  return [...document.querySelectorAll<HTMLElement>("[data-type]")].map(
    (element) => `${element.dataset.type}:${within(element).getAllByText(/.+/)[0].textContent}`,
  );
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("ToastService", () => {
  describe("replaceToast", () => {
    const existing: ToastInput[] = [
      { type: "error", title: "Saved" },
      { type: "warning", title: "Saved" },
      { type: "error", title: "Other" },
    ];
    it.each([
      ["both flags: same type and title only", [true, true], ["warning:Saved", "error:Other", "error:Saved"]],
      ["defaults are both flags", [undefined, undefined], ["warning:Saved", "error:Other", "error:Saved"]],
      ["by type only: every error", [true, false], ["warning:Saved", "error:Saved"]],
      ["by title only: every Saved", [false, true], ["error:Other", "error:Saved"]],
      ["no flags: everything", [false, false], ["error:Saved"]],
    ] as const)("%s", (_name, [byType, byTitle], expected) => {
      const api = renderService();
      act(() => existing.forEach((toast) => api.addToast(toast)));
      act(() => {
        api.replaceToast({ type: "error", title: "Saved" }, byType, byTitle);
      });
      expect(shownToasts()).toEqual(expected);
    });
  });

  it("stacks toasts in arrival order with their icon role, message and action", () => {
    const api = renderService();
    const handleUndo = vi.fn();
    act(() => {
      api.success("Gemt", "Kladden er gemt");
      api.error("Fejl", "Kunne ikke sende", { label: "Fortryd", onClick: handleUndo });
      api.info("Info");
    });
    expect(shownToasts()).toEqual(["success:Gemt", "error:Fejl", "info:Info"]);
    expect(screen.getByRole("alert")).toHaveTextContent("Kunne ikke sende");
    fireEvent.click(screen.getByRole("button", { name: "Fortryd" }));
    expect(handleUndo).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["success", 5000],
    ["warning", 5000],
    ["info", 5000],
    ["error", 8000],
  ] as const)("a %s toast starts leaving after %i ms and is gone 200 ms later", (type, duration) => {
    const api = renderService();
    act(() => {
      api.addToast({ type, title: "Hej" });
    });
    act(() => vi.advanceTimersByTime(duration - 1));
    expect(document.querySelector("[data-type]")).toHaveAttribute("data-state", "open");
    act(() => vi.advanceTimersByTime(1));
    expect(document.querySelector("[data-type]")).toHaveAttribute("data-state", "closed");
    act(() => vi.advanceTimersByTime(199));
    expect(screen.getByText("Hej")).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByText("Hej")).not.toBeInTheDocument();
  });

  it("keeps a toast with duration 0 until it is closed, then plays the exit", () => {
    const api = renderService();
    act(() => {
      api.addToast({ type: "info", title: "Bliver", duration: 0 });
    });
    act(() => vi.advanceTimersByTime(60_000));
    expect(screen.getByText("Bliver")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Luk" }));
    expect(document.querySelector("[data-type]")).toHaveAttribute("data-state", "closed");
    act(() => vi.advanceTimersByTime(200));
    expect(screen.queryByText("Bliver")).not.toBeInTheDocument();
  });

  it("offers no close button on a toast that is not dismissible", () => {
    const api = renderService();
    act(() => {
      api.addToast({ type: "warning", title: "Fast", dismissible: false });
    });
    expect(screen.queryByRole("button", { name: "Luk" })).not.toBeInTheDocument();
  });

  it("a replaced toast's timer no longer removes anything", () => {
    const api = renderService();
    act(() => {
      api.addToast({ type: "info", title: "Gammel" });
    });
    act(() => vi.advanceTimersByTime(4000));
    act(() => {
      api.replaceToast({ type: "info", title: "Gammel" });
    });
    act(() => vi.advanceTimersByTime(1500));
    expect(screen.getByText("Gammel")).toBeInTheDocument();
    expect(document.querySelector("[data-type]")).toHaveAttribute("data-state", "open");
  });

  describe("handleApiError", () => {
    it("shows a failed request in Danish with a retry that refreshes and closes", () => {
      const api = renderService();
      const refreshes: unknown[] = [];
      const handleRefresh = (event: Event) => refreshes.push((event as CustomEvent).detail);
      window.addEventListener(GLOBAL_REFRESH_EVENT, handleRefresh);
      vi.spyOn(console, "error").mockImplementation(() => {});
      act(() => {
        api.handleApiError(new TypeError("Failed to fetch"), "Kunne ikke hente");
      });
      const toast = screen.getByRole("alert");
      expect(toast).toHaveTextContent("Netværksfejl");
      expect(toast).toHaveTextContent(
        "Kunne ikke oprette forbindelse til serveren. Tjek din internetforbindelse.",
      );
      fireEvent.click(within(toast).getByRole("button", { name: "Prøv igen" }));
      expect(refreshes).toEqual([{ type: "global", source: "network-error-retry" }]);
      expect(toast).toHaveAttribute("data-state", "closed");
      window.removeEventListener(GLOBAL_REFRESH_EVENT, handleRefresh);
    });

    it("shows an expired session as an authentication error without retry, for 8000 ms, in Danish whatever the UI language", () => {
      localStorage.setItem("norva_language", "en");
      const api = renderService({ language: "en" });
      vi.spyOn(console, "error").mockImplementation(() => {});
      act(() => {
        api.handleApiError(new Error("Invalid token"));
      });
      const toast = screen.getByRole("alert");
      expect(toast).toHaveTextContent("Godkendelsesfejl");
      expect(toast).toHaveTextContent("Din session er udløbet. Log ind igen.");
      expect(within(toast).queryByRole("button", { name: "Prøv igen" })).not.toBeInTheDocument();
      expect(within(toast).getByRole("button", { name: "Luk" })).toBeInTheDocument();
      act(() => vi.advanceTimersByTime(8000));
      expect(toast).toHaveAttribute("data-state", "closed");
      localStorage.clear();
    });
  });
});
