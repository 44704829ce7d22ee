import { useEffect, useState } from "react";
import { themeAtLoad, themeIsDark } from "@/frame/themeAtLoad";

function rootHasDarkClass(): boolean {
  return document.documentElement.classList.contains("dark");
}

/** Dark when the root carries "dark" (watched while the splash shows) or the stored theme is dark. */
export function useSplashDark(): boolean {
  const [rootIsDark, setRootIsDark] = useState(rootHasDarkClass);
  const [storedIsDark] = useState(() => themeIsDark(themeAtLoad()));

  useEffect(() => {
    const observer = new MutationObserver(() => setRootIsDark(rootHasDarkClass()));
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
    return () => observer.disconnect();
  }, []);

  return rootIsDark || storedIsDark;
}
