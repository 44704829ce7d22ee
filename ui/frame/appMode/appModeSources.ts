import { getUserPreferences, isSignedIn, localStore, updateUserPreferences } from "@/core/session";
import { APP_MODE_STORAGE_KEY } from "./appModeLoad";
import type { AppModeSources } from "./appModeLoad";

/** The app mode lives in the local store and, for the signed-in user, in the service's preferences. */
export const appModeSources: AppModeSources = {
  isSignedIn,
  readStoredMode: () => localStore.getItem(APP_MODE_STORAGE_KEY),
  storeMode: (mode) => localStore.setItem(APP_MODE_STORAGE_KEY, mode),
  fetchPreferences: () => getUserPreferences(),
  savePreferences: (preferences) => updateUserPreferences(preferences),
};
