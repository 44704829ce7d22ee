export type AppMode = "email" | "full";

/** Local store key of the app mode; only "email" and "full" count as a stored mode. */
export const APP_MODE_STORAGE_KEY = "norva_app_mode";

export function parseAppMode(value: unknown): AppMode | null {
  return value === "email" || value === "full" ? value : null;
}

/** Where the load reads and writes; the provider wires these to the store and the service. */
export interface AppModeSources {
  isSignedIn(): Promise<boolean>;
  readStoredMode(): Promise<string | null>;
  storeMode(mode: AppMode): Promise<void>;
  fetchPreferences(): Promise<{ app_mode?: unknown } | null | undefined>;
  savePreferences(preferences: { app_mode: AppMode }): Promise<unknown>;
}

export interface AppModeLoadResult {
  mode: AppMode;
  error: string | null;
}

function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === "string" ? error : String(error);
}

/** Failures that only mean "no connection (yet)": not worth showing as an error. */
export function isNetworkFailure(error: unknown): boolean {
  const message = errorMessage(error);
  if (error instanceof TypeError && /fetch/i.test(message)) return true;
  return ["Load failed", "Failed to fetch", "NetworkError", "not initialized"].some((marker) =>
    message.includes(marker),
  );
}

async function readStored(sources: AppModeSources): Promise<AppMode | null> {
  try {
    return parseAppMode(await sources.readStoredMode());
  } catch {
    return null;
  }
}

export async function storeAppMode(sources: AppModeSources, mode: AppMode): Promise<void> {
  try {
    await sources.storeMode(mode);
  } catch (error) {
    console.warn("[AppMode] Could not store the mode:", error);
  }
}

/**
 * Start-up choice of the mode: a stored mode is reported at once through `onStoredMode`
 * (so "email" hides deals before the service answers), then the service's preference wins.
 * Never fails: without any answer the mode is "full".
 */
export async function loadAppMode(
  sources: AppModeSources,
  onStoredMode: (mode: AppMode) => void,
): Promise<AppModeLoadResult> {
  const stored = await readStored(sources);
  if (stored) onStoredMode(stored);
  // Signed out there is nobody to ask; a request would only meet a 401 and force a reload.
  if (!(await sources.isSignedIn().catch(() => false))) return { mode: stored ?? "full", error: null };
  try {
    const preferences = await sources.fetchPreferences();
    const fromService = parseAppMode(preferences?.app_mode);
    if (fromService) {
      await storeAppMode(sources, fromService);
      return { mode: fromService, error: null };
    }
    if (stored) return { mode: stored, error: null };
    await storeAppMode(sources, "full");
    return { mode: "full", error: null };
  } catch (error) {
    return {
      mode: stored ?? "full",
      error: isNetworkFailure(error) ? null : errorMessage(error),
    };
  }
}
