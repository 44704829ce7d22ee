import { act, render, screen, waitFor } from "@testing-library/react";
import { AppModeProvider, useAppMode } from "./AppModeProvider";
import type { AppModeState } from "./AppModeProvider";
import type { AppMode, AppModeSources } from "./appModeLoad";

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((onResolve, onReject) => {
    resolve = onResolve;
    reject = onReject;
  });
  return { promise, resolve, reject };
}

function Probe({ onState }: { onState?: (state: AppModeState) => void }) {
  const state = useAppMode();
  onState?.(state);
  return (
    <p data-testid="mode">
      {`${state.mode} deals:${state.showDeals} customers:${state.showCustomers} loading:${state.isLoading} ready:${state.isReady}`}
    </p>
  );
}

function memorySources(stored: string | null, fetchPreferences: AppModeSources["fetchPreferences"]) {
  const store = { mode: stored };
  const saved: AppMode[] = [];
  const sources: AppModeSources = {
    isSignedIn: async () => true,
    readStoredMode: async () => store.mode,
    storeMode: async (mode) => {
      store.mode = mode;
    },
    fetchPreferences,
    savePreferences: vi.fn(async ({ app_mode }) => {
      saved.push(app_mode);
    }),
  };
  return { sources, store, saved };
}

describe("AppModeProvider", () => {
  it("hides deals at once for a stored email mode, then lets the service decide", async () => {
    const answer = deferred<{ app_mode: string }>();
    const { sources, store } = memorySources("email", () => answer.promise);
    render(
      <AppModeProvider sources={sources}>
        <Probe />
      </AppModeProvider>,
    );
    await waitFor(() =>
      expect(screen.getByTestId("mode")).toHaveTextContent(
        "email deals:false customers:false loading:true ready:false",
      ),
    );
    await act(async () => answer.resolve({ app_mode: "full" }));
    expect(screen.getByTestId("mode")).toHaveTextContent(
      "full deals:true customers:true loading:false ready:true",
    );
    expect(store.mode).toBe("full");
  });

  it("shows everything to a screen outside the provider", () => {
    render(<Probe />);
    expect(screen.getByTestId("mode")).toHaveTextContent(
      "full deals:true customers:true loading:false ready:true",
    );
  });

  describe("setMode", () => {
    it("saves on the service, then sets and stores the mode", async () => {
      const { sources, store, saved } = memorySources("full", async () => ({ app_mode: "full" }));
      let state!: AppModeState;
      render(
        <AppModeProvider sources={sources}>
          <Probe onState={(current) => (state = current)} />
        </AppModeProvider>,
      );
      await waitFor(() => expect(state.isReady).toBe(true));
      await act(() => state.setMode("email"));
      expect(saved).toEqual(["email"]);
      expect(store.mode).toBe("email");
      expect(state.showDeals).toBe(false);
    });

    it("keeps the choice locally when the service refuses it, and tells the caller", async () => {
      const { sources, store } = memorySources("full", async () => ({ app_mode: "full" }));
      sources.savePreferences = async () => {
        throw new Error("Serverfejl");
      };
      let state!: AppModeState;
      render(
        <AppModeProvider sources={sources}>
          <Probe onState={(current) => (state = current)} />
        </AppModeProvider>,
      );
      await waitFor(() => expect(state.isReady).toBe(true));
      await act(() => expect(state.setMode("email")).rejects.toThrow("Serverfejl"));
      expect(state.mode).toBe("email");
      expect(store.mode).toBe("email");
      expect(state.isChangingMode).toBe(false);
    });

    it("ignores a second change while the first is in flight", async () => {
      const save = deferred<void>();
      const { sources, saved } = memorySources("full", async () => ({ app_mode: "full" }));
      sources.savePreferences = vi.fn(async ({ app_mode }) => {
        saved.push(app_mode);
        await save.promise;
      });
      let state!: AppModeState;
      render(
        <AppModeProvider sources={sources}>
          <Probe onState={(current) => (state = current)} />
        </AppModeProvider>,
      );
      await waitFor(() => expect(state.isReady).toBe(true));
      let first!: Promise<void>;
      act(() => {
        first = state.setMode("email");
      });
      expect(state.isChangingMode).toBe(true);
      await act(() => state.setMode("full"));
      await act(async () => {
        save.resolve();
        await first;
      });
      expect(saved).toEqual(["email"]);
      expect(state.mode).toBe("email");
    });

    it("is not undone by a start-up answer that arrives later", async () => {
      const answer = deferred<{ app_mode: string }>();
      const { sources } = memorySources(null, () => answer.promise);
      let state!: AppModeState;
      render(
        <AppModeProvider sources={sources}>
          <Probe onState={(current) => (state = current)} />
        </AppModeProvider>,
      );
      await act(() => state.setMode("email"));
      await act(async () => answer.resolve({ app_mode: "full" }));
      expect(state.mode).toBe("email");
    });
  });
});
