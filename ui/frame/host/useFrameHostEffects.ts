import { useEffect, useRef } from "react";
import { invoke, isInsideHost } from "./bridge";
import { menuTextsFor } from "./menuTexts";
import { buildTrayLabels, loadTrayCounts } from "./trayCounters";
import type { TrayCountSources } from "./trayCounters";
import { trayCountSources } from "./trayApi";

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
      await invoke("update_tray_stats", { ...buildTrayLabels(texts, counts) }).catch(() => {});
    };
    void update();
    const timer = window.setInterval(() => void update(), TRAY_REFRESH_INTERVAL_MS);
    return () => {
      active = false;
      window.clearInterval(timer);
    };
  }, [language]);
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
