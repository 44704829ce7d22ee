/** Session-scoped: the web view clears it when it closes, so the splash shows once per session. */
export const SPLASH_FLAG_KEY = "__norva_splash_shown__";

export function hasSplashBeenShown(): boolean {
  const fromHost = window.__NORVA_CONFIG__?.splashShown;
  if (typeof fromHost === "boolean") return fromHost;
  try {
    return window.sessionStorage.getItem(SPLASH_FLAG_KEY) === "true";
  } catch {
    return false;
  }
}

export function markSplashShown(): void {
  // The host keeps this itself for the whole run.
  if (typeof window.__NORVA_CONFIG__?.splashShown === "boolean") return;
  try {
    window.sessionStorage.setItem(SPLASH_FLAG_KEY, "true");
  } catch {
    // Without session storage the splash simply shows again after a reload.
  }
}
