import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { getUserPreferences, updateUserPreferences, type ThemePreference } from "@/core/session/account";
import { localStore } from "@/core/session/localStore";
import { StorageKeys } from "@/core/session/storageKeys";

export type Theme = ThemePreference;
export type ResolvedTheme = "light" | "dark";

export interface ThemeContextValue {
  theme: Theme;
  resolvedTheme: ResolvedTheme;
  setTheme: (theme: Theme) => void;
  isDark: boolean;
  isLoading: boolean;
}

const darkSchemeQuery = "(prefers-color-scheme: dark)";

export function isTheme(value: unknown): value is Theme {
  return value === "light" || value === "dark" || value === "system";
}

function systemPrefersDark(): boolean {
  return typeof window !== "undefined" && typeof window.matchMedia === "function"
    ? window.matchMedia(darkSchemeQuery).matches
    : false;
}

const ThemeContext = createContext<ThemeContextValue>({
  theme: "system",
  resolvedTheme: "light",
  setTheme: () => undefined,
  isDark: false,
  isLoading: false,
});

export interface ThemeProviderProps {
  children: ReactNode;
  defaultTheme?: Theme;
  /**
   * The theme the desktop host remembered from the last change. Written on every change and at
   * once, it is at least as fresh as storage, so it wins at start (and is stored again).
   */
  rememberedTheme?: Theme;
  /** Read the service preference at start when signed in, and send changes to it. */
  syncWithService?: boolean;
}

async function hasStoredToken(): Promise<boolean> {
  return Boolean(await localStore.getItem(StorageKeys.TOKEN).catch(() => null));
}

/** The remembered theme; else the stored theme as it is; else, signed in, the service preference (stored); else the default. */
async function chooseStartTheme(fallback: Theme, syncWithService: boolean, remembered?: Theme): Promise<Theme> {
  if (remembered) {
    await localStore.setItem(StorageKeys.THEME, remembered).catch(() => undefined);
    return remembered;
  }
  const stored = await localStore.getItem(StorageKeys.THEME).catch(() => null);
  if (isTheme(stored)) return stored;
  if (!syncWithService || !(await hasStoredToken())) return fallback;
  try {
    const preferences = await getUserPreferences();
    if (!preferences) return fallback;
    const theme: Theme = isTheme(preferences.theme_preference)
      ? preferences.theme_preference
      : preferences.dark_mode === true
        ? "dark"
        : "light";
    await localStore.setItem(StorageKeys.THEME, theme).catch(() => undefined);
    return theme;
  } catch (error) {
    console.warn("[Theme] Could not read the theme preference:", error);
    return fallback;
  }
}

export function ThemeProvider({ children, defaultTheme = "system", rememberedTheme, syncWithService = true }: ThemeProviderProps) {
  const [theme, setCurrentTheme] = useState<Theme>(defaultTheme);
  const [systemDark, setSystemDark] = useState(systemPrefersDark);
  const [isLoading, setIsLoading] = useState(true);

  useEffect(() => {
    let active = true;
    chooseStartTheme(defaultTheme, syncWithService, rememberedTheme).then((chosen) => {
      if (!active) return;
      setCurrentTheme(chosen);
      setIsLoading(false);
    });
    return () => {
      active = false;
    };
    // The start-up choice runs once.
  }, []);

  // Follow the platform's colour scheme while the choice is "system".
  useEffect(() => {
    if (theme !== "system" || typeof window.matchMedia !== "function") return;
    const query = window.matchMedia(darkSchemeQuery);
    const handleChange = () => setSystemDark(query.matches);
    handleChange();
    query.addEventListener("change", handleChange);
    return () => query.removeEventListener("change", handleChange);
  }, [theme]);

  const resolvedTheme: ResolvedTheme = theme === "system" ? (systemDark ? "dark" : "light") : theme;

  useEffect(() => {
    document.documentElement.classList.toggle("dark", resolvedTheme === "dark");
  }, [resolvedTheme]);

  const setTheme = useCallback(
    (next: Theme) => {
      if (!isTheme(next)) return;
      setCurrentTheme(next);
      localStore.setItem(StorageKeys.THEME, next).catch((error) => {
        console.warn("[Theme] Could not store the theme:", error);
      });
      if (!syncWithService) return;
      const darkMode = next === "dark" || (next === "system" && systemPrefersDark());
      void hasStoredToken().then((signedIn) => {
        if (!signedIn) return;
        updateUserPreferences({ dark_mode: darkMode, theme_preference: next }).catch((error) => {
          console.warn("[Theme] Could not update the theme preference:", error);
        });
      });
    },
    [syncWithService],
  );

  const value = useMemo(
    () => ({ theme, resolvedTheme, setTheme, isDark: resolvedTheme === "dark", isLoading }),
    [theme, resolvedTheme, setTheme, isLoading],
  );
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

export function useTheme(): ThemeContextValue {
  return useContext(ThemeContext);
}
