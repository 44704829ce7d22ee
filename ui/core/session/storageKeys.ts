/** Keys of the session and the preferences in the local store. */
export const StorageKeys = {
  TOKEN: "token",
  REFRESH_TOKEN: "refresh_token",
  TENANT_ID: "tenant_id",
  USER_ID: "user_id",
  LANGUAGE: "norva_language",
  THEME: "norva_theme",
} as const;

export type StorageKey = (typeof StorageKeys)[keyof typeof StorageKeys];

/** The four keys that live in the secure slot. */
export const sessionKeys: readonly string[] = [
  StorageKeys.TOKEN,
  StorageKeys.REFRESH_TOKEN,
  StorageKeys.TENANT_ID,
  StorageKeys.USER_ID,
];

export function isSessionKey(key: string): boolean {
  return sessionKeys.includes(key);
}
