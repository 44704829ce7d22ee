import { initializeApiClient, resolveApiBase } from "@/core/api";
import { handleForcedSignOut, localStore, StorageKeys } from "@/core/session";

/** Configures the one API client; runs once at load, before anything renders. */
export function setUpApiClient(): void {
  initializeApiClient({
    baseUrl: resolveApiBase(),
    storage: localStore.plain,
    secureStorage: localStore.secure,
    // Back to the sign-in screen (a full reload) unless the UI is already there.
    onUnauthorized: handleForcedSignOut,
    getLanguage: async () => (await localStore.getItem(StorageKeys.LANGUAGE)) || "da",
  });
}
