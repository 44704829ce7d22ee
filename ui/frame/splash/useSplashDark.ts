import { useEffect, useState } from "react";
import { localStore, StorageKeys } from "@/core/session";

function rootHasDarkClass(): boolean {
  return document.documentElement.classList.contains("dark");
}

function resolvesToDark(storedTheme: string | null): boolean {
  if (storedTheme === "dark") return true;
  if (storedTheme === "light") return false;
  return window.matchMedia?.("(prefers-color-scheme: dark)").matches ?? false;
}

/** Dark when the root carries "dark" (watched while the splash shows) or the stored theme is dark. */
export function useSplashDark(): boolean {
  const [rootIsDark, setRootIsDark] = useState(rootHasDarkClass);
  const [storedIsDark, setStoredIsDark] = useState(false);

  useEffect(() => {
    let active = true;
    const observer = new MutationObserver(() => setRootIsDark(rootHasDarkClass()));
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
    localStore
      .getItem(StorageKeys.THEME)
      .then((theme) => {
        if (active) setStoredIsDark(resolvesToDark(theme));
      })
      .catch(() => {});
    return () => {
      active = false;
      observer.disconnect();
    };
  }, []);

  return rootIsDark || storedIsDark;
}
