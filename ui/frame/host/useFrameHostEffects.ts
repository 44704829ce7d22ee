import { useEffect, useRef } from "react";
import { invoke, isInsideHost } from "./bridge";
import { menuTextsFor } from "./menuTexts";
import { buildTrayLabels, loadTrayCounts, tasksDueTemplates } from "./trayCounters";
import type { TrayCountSources } from "./trayCounters";
import { takeDueReminders, trayCountSources } from "./trayApi";

export const TRAY_REFRESH_INTERVAL_MS = 60_000;

/** Keeps the host's menus in the UI language; before sign-in the host keeps its Danish defaults. */
export function useMenuTexts(language: string): void {
  useEffect(() => {
    invoke("set_menu_texts", { texts: menuTextsFor(language) }).catch(() => {});
  }, [language]);
}

/**
 * Sends the tray's three status lines at once, every minute, and anew (with a fresh timer) when
 * the language changes. Overlapping updates each send their own labels; the last one wins.
 * Outside the host nothing is read.
 */
export function useTrayCounters(language: string, sources: TrayCountSources = trayCountSources): void {
  const sourcesRef = useRef(sources);
  useEffect(() => {
    // Only the host has a tray: in a plain browser the reads would be wasted at every start.
    if (!isInsideHost()) return;
    let active = true;
    const texts = menuTextsFor(language);
    const update = async () => {
      const counts = await loadTrayCounts(sourcesRef.current);
      if (!active) return;
      await invoke("update_tray_stats", { ...buildTrayLabels(texts, counts, tasksDueTemplates[language] ?? tasksDueTemplates.da) }).catch(() => {});
    };
    void update();
    const timer = window.setInterval(() => void update(), TRAY_REFRESH_INTERVAL_MS);
    return () => {
      active = false;
      window.clearInterval(timer);
    };
  }, [language]);
}

export const REMINDER_INTERVAL_MS = 60_000;

interface DueReminder {
  title: string;
  body: string;
}

function readReminders(answer: unknown): DueReminder[] {
  const list = typeof answer === "object" && answer !== null ? (answer as { reminders?: unknown }).reminders : undefined;
  if (!Array.isArray(list)) return [];
  return list
    .filter((entry): entry is Record<string, unknown> => typeof entry === "object" && entry !== null)
    .map((entry) => ({ title: String(entry.title ?? ""), body: String(entry.body ?? "") }))
    .filter((entry) => entry.title !== "");
}

/**
 * Task reminders as desktop notifications: every minute the service hands over the reminders
 * that came due (each only once, worded in the request's language) and the host shows them.
 * Outside the host nothing is asked: the service would mark them given with nobody to see them.
 */
export function useTaskReminders(take: () => Promise<unknown> = takeDueReminders): void {
  const takeRef = useRef(take);
  useEffect(() => {
    if (!isInsideHost()) return;
    let active = true;
    const check = async () => {
      let reminders: DueReminder[] = [];
      try {
        reminders = readReminders(await takeRef.current());
      } catch (error) {
        console.warn("[Reminders] Could not read due reminders:", error);
      }
      for (const reminder of reminders) {
        if (!active) return;
        await invoke("show_notification", { title: reminder.title, body: reminder.body }).catch((error: unknown) => {
          console.warn("[Reminders] The host could not show a reminder:", error);
        });
      }
    };
    void check();
    const timer = window.setInterval(() => void check(), REMINDER_INTERVAL_MS);
    return () => {
      active = false;
      window.clearInterval(timer);
    };
  }, []);
}

interface StartPreferences {
  theme?: string;
  language?: string;
}

/**
 * Tells the host the theme and language once they have settled and whenever they change: the host
 * hands them to the next start's first frame, which then opens no storage before it has painted.
 * Values the host already gave are not sent again.
 */
export function useHostStartPreferences(theme: string, language: string, settled: boolean): void {
  const known = useRef<StartPreferences>({
    theme: window.__NORVA_CONFIG__?.theme,
    language: window.__NORVA_CONFIG__?.language,
  });
  useEffect(() => {
    if (!settled || !isInsideHost()) return;
    const before = known.current;
    const change: StartPreferences = {};
    if (theme !== before.theme) change.theme = theme;
    if (language !== before.language) change.language = language;
    if (change.theme === undefined && change.language === undefined) return;
    known.current = { theme, language };
    invoke("set_start_preferences", change).catch((error) => {
      // Forgotten, so the next change sends it again.
      if (known.current.theme === theme && known.current.language === language) known.current = before;
      console.warn("[Host] Could not keep the start preferences:", error);
    });
  }, [theme, language, settled]);
}
