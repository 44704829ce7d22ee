import { localStore, StorageKeys } from "@/core/session";
import { isTheme } from "@/core/theme";
import type { Theme } from "@/core/theme";

let storedTheme: Theme | null = null;

function systemPrefersDark(): boolean {
  return window.matchMedia?.("(prefers-color-scheme: dark)").matches ?? false;
}

/** "dark" and "light" are what they say; "system", none and anything else follow the platform. */
export function themeIsDark(theme: string | null): boolean {
  if (theme === "dark") return true;
  if (theme === "light") return false;
  return systemPrefersDark();
}

/**
 * Reads the stored theme once, before the first render, and applies it to the root, so that
 * neither the splash nor the first screen flashes in the wrong theme.
 */
export async function applyThemeAtLoad(): Promise<void> {
  const fromHost = window.__NORVA_CONFIG__?.theme;
  const stored = isTheme(fromHost) ? fromHost : await localStore.getItem(StorageKeys.THEME).catch(() => null);
  storedTheme = isTheme(stored) ? stored : null;
  document.documentElement.classList.toggle("dark", themeIsDark(storedTheme));
}

/** The theme stored at load, or null when none (or no valid one) was stored. */
export function themeAtLoad(): Theme | null {
  return storedTheme;
}
