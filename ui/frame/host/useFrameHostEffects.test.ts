import { act, renderHook } from "@testing-library/react";
import { escapedRejections } from "@/core/testing/escapedRejections";
import {
  REMINDER_INTERVAL_MS,
  TRAY_REFRESH_INTERVAL_MS,
  useHostStartPreferences,
  useMenuTexts,
  useTaskReminders,
  useTrayCounters,
} from "./useFrameHostEffects";

function installHost() {
  const invoke = vi.fn<(command: string, args?: object) => Promise<unknown>>(async () => null);
  window.__NORVA_HOST__ = { invoke, listen: vi.fn(async () => () => {}) };
  return invoke;
}

function callsOf(invoke: ReturnType<typeof installHost>, command: string) {
  return invoke.mock.calls.filter(([name]) => name === command).map(([, args]) => args);
}

afterEach(() => {
  delete window.__NORVA_HOST__;
  delete window.__NORVA_CONFIG__;
  vi.useRealTimers();
});

describe("menu texts", () => {
  it("sends the current language's record on first show and on every language change", () => {
    const invoke = installHost();
    const { rerender } = renderHook(({ language }) => useMenuTexts(language), { initialProps: { language: "da" } });
    rerender({ language: "de" });
    rerender({ language: "de" });
    rerender({ language: "xx" });
    const sent = callsOf(invoke, "set_menu_texts") as { texts: Record<string, string> }[];
    expect(sent.map(({ texts }) => texts.file)).toEqual(["Arkiv", "Datei", "Arkiv"]);
    expect(Object.keys(sent[1].texts)).toHaveLength(24);
  });

  it("stays quiet outside the host: the refused call is caught and nothing is logged", async () => {
    const logged = vi.spyOn(console, "error");
    const escaped = await escapedRejections(() => {
      const { rerender } = renderHook(({ language }) => useMenuTexts(language), { initialProps: { language: "en" } });
      rerender({ language: "de" });
    });
    expect(escaped).toEqual([]);
    expect(logged).not.toHaveBeenCalled();
    logged.mockRestore();
  });
});

describe("tray counters", () => {
  const sources = {
    getDailyBriefing: async () => ({ stats: { emails_waiting: 3, drafts_ready: 0 } }),
    getMorningReadySettings: async () => ({ tools: { a: { enabled: true }, b: { enabled: false } } }),
  };

  it("sends at once, every minute, and restarts the timer when the language changes", async () => {
    vi.useFakeTimers();
    const invoke = installHost();
    const { rerender, unmount } = renderHook(({ language }) => useTrayCounters(language, sources), {
      initialProps: { language: "en" },
    });
    await act(async () => {});
    expect(callsOf(invoke, "update_tray_stats")).toEqual([
      { emailsLabel: "3 emails waiting", draftsLabel: "No drafts ready", agentsLabel: "1/2 agents active" },
    ]);

    await act(async () => vi.advanceTimersByTime(TRAY_REFRESH_INTERVAL_MS - 1000));
    expect(callsOf(invoke, "update_tray_stats")).toHaveLength(1);
    rerender({ language: "de" });
    await act(async () => {});
    expect(callsOf(invoke, "update_tray_stats")).toHaveLength(2);
    expect(callsOf(invoke, "update_tray_stats")[1]).toMatchObject({ emailsLabel: "3 E-Mails warten" });

    // The old timer is gone: nothing at the first minute's end, one update a full minute later.
    await act(async () => vi.advanceTimersByTime(TRAY_REFRESH_INTERVAL_MS - 1000));
    expect(callsOf(invoke, "update_tray_stats")).toHaveLength(2);
    await act(async () => vi.advanceTimersByTime(1000));
    expect(callsOf(invoke, "update_tray_stats")).toHaveLength(3);

    unmount();
    await act(async () => vi.advanceTimersByTime(TRAY_REFRESH_INTERVAL_MS * 2));
    expect(callsOf(invoke, "update_tray_stats")).toHaveLength(3);
  });

  it("reads nothing outside the host", async () => {
    const reads = { getDailyBriefing: vi.fn(async () => ({})), getMorningReadySettings: vi.fn(async () => ({})) };
    renderHook(() => useTrayCounters("en", reads));
    await act(async () => {});
    expect(reads.getDailyBriefing).not.toHaveBeenCalled();
    expect(reads.getMorningReadySettings).not.toHaveBeenCalled();
  });

  it("swallows a host that refuses the update and sends again at the next minute", async () => {
    const invoke = installHost();
    invoke.mockRejectedValue(new Error("unknown command"));
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    const escaped = await escapedRejections(async () => {
      renderHook(() => useTrayCounters("en", sources));
      await act(async () => {});
      await act(async () => vi.advanceTimersByTime(TRAY_REFRESH_INTERVAL_MS));
    });
    expect(escaped).toEqual([]);
    expect(callsOf(invoke, "update_tray_stats")).toHaveLength(2);
  });
});

describe("due tasks in the tray", () => {
  it("adds the count of due tasks to the e-mail line in the UI language, and nothing when none are due", async () => {
    const invoke = installHost();
    const withTasks = (due: number) => ({
      getDailyBriefing: async () => ({ stats: { emails_waiting: 2, drafts_ready: 0 } }),
      getMorningReadySettings: async () => ({}),
      getTaskSummary: async () => ({ due }),
    });
    renderHook(() => useTrayCounters("da", withTasks(4)));
    renderHook(() => useTrayCounters("en", withTasks(0)));
    await act(async () => {});
    const labels = (callsOf(invoke, "update_tray_stats") as { emailsLabel: string }[]).map((args) => args.emailsLabel);
    expect(labels).toEqual(["2 emails venter · 4 opgaver forfalder", "2 emails waiting"]);
  });
});

describe("task reminders", () => {
  it("shows each reminder the service hands over once, and asks again every minute", async () => {
    vi.useFakeTimers();
    const invoke = installHost();
    const take = vi
      .fn<() => Promise<unknown>>()
      .mockResolvedValueOnce({ reminders: [{ title: "Påmindelse: Ring til Lene", body: "Forfalder kl. 10:00" }, { title: "" }] })
      .mockResolvedValue({ reminders: [] });
    const { unmount } = renderHook(() => useTaskReminders(take));
    await act(async () => {});
    expect(callsOf(invoke, "show_notification")).toEqual([{ title: "Påmindelse: Ring til Lene", body: "Forfalder kl. 10:00" }]);
    await act(async () => vi.advanceTimersByTime(REMINDER_INTERVAL_MS));
    expect(take).toHaveBeenCalledTimes(2);
    expect(callsOf(invoke, "show_notification")).toHaveLength(1);
    unmount();
    await act(async () => vi.advanceTimersByTime(REMINDER_INTERVAL_MS * 3));
    expect(take).toHaveBeenCalledTimes(2);
  });

  it("takes no reminders outside the host, where nobody would see them", async () => {
    const take = vi.fn(async () => ({ reminders: [] }));
    renderHook(() => useTaskReminders(take));
    await act(async () => {});
    expect(take).not.toHaveBeenCalled();
  });
});

describe("start preferences", () => {
  type Props = { theme: string; language: string; settled: boolean };
  const render = (initialProps: Props) =>
    renderHook(({ theme, language, settled }: Props) => useHostStartPreferences(theme, language, settled), { initialProps });

  it("sends nothing until settled, then only what differs from what the host gave", () => {
    window.__NORVA_CONFIG__ = { apiBase: "http://127.0.0.1:9/api", theme: "dark", language: "da", splashShown: false };
    const invoke = installHost();
    const { rerender } = render({ theme: "system", language: "da", settled: false });
    rerender({ theme: "dark", language: "da", settled: true });
    expect(callsOf(invoke, "set_start_preferences")).toEqual([]);

    rerender({ theme: "light", language: "da", settled: true });
    rerender({ theme: "light", language: "en", settled: true });
    rerender({ theme: "light", language: "en", settled: true });
    expect(callsOf(invoke, "set_start_preferences")).toEqual([{ theme: "light" }, { language: "en" }]);
  });

  it("sends both on a first start, when the host knew neither", () => {
    window.__NORVA_CONFIG__ = { apiBase: "http://127.0.0.1:9/api", splashShown: false };
    const invoke = installHost();
    render({ theme: "system", language: "sv", settled: true });
    expect(callsOf(invoke, "set_start_preferences")).toEqual([{ theme: "system", language: "sv" }]);
  });

  it("sends a refused value again with the next change", async () => {
    window.__NORVA_CONFIG__ = { apiBase: "http://127.0.0.1:9/api", theme: "light", language: "da" };
    const invoke = installHost();
    invoke.mockRejectedValueOnce(new Error("could not write"));
    const warned = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { rerender } = render({ theme: "dark", language: "da", settled: true });
    await act(async () => {});
    rerender({ theme: "dark", language: "de", settled: true });
    expect(callsOf(invoke, "set_start_preferences")).toEqual([{ theme: "dark" }, { theme: "dark", language: "de" }]);
    expect(warned).toHaveBeenCalledOnce();
    warned.mockRestore();
  });

  it("stays quiet outside the host", async () => {
    const escaped = await escapedRejections(() => {
      render({ theme: "dark", language: "en", settled: true });
    });
    expect(escaped).toEqual([]);
  });
});
