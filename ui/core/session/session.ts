import { localStore } from "./localStore";
import { currentPath, replacePage } from "./pageNavigation";
import { StorageKeys } from "./storageKeys";

export const sessionCheckTimeoutMs = 2000;

/**
 * The start-up check: signed in when a stored token arrives before the timer. A slow store
 * counts as signed out but keeps the session for the next start. No request is made.
 */
export function checkStoredSession(timeoutMs = sessionCheckTimeoutMs): Promise<boolean> {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), timeoutMs);
    localStore.getItem(StorageKeys.TOKEN).then(
      (token) => {
        clearTimeout(timer);
        resolve(Boolean(token));
      },
      () => {
        clearTimeout(timer);
        resolve(false);
      },
    );
  });
}

export async function isSignedIn(): Promise<boolean> {
  return Boolean(await localStore.getItem(StorageKeys.TOKEN).catch(() => null));
}

/** The tenant id for request paths and queries; the empty text when none is stored. */
export async function getTenantId(): Promise<string> {
  return (await localStore.getItem(StorageKeys.TENANT_ID).catch(() => null)) ?? "";
}

export async function getUserId(): Promise<string> {
  return (await localStore.getItem(StorageKeys.USER_ID).catch(() => null)) ?? "";
}

/** Sign-out: clears both slots of the store (session, language, theme, feature keys) and reloads at "/login". */
export async function signOut(): Promise<void> {
  try {
    await localStore.clear();
  } catch (error) {
    console.error("[Session] Clearing the store failed:", error);
  } finally {
    replacePage("/login");
  }
}

/** The desktop answer to an incurable 401: back to the sign-in screen unless already there. */
export function handleForcedSignOut(): void {
  if (!currentPath().includes("/login")) replacePage("/login");
}
