export { StorageKeys, type StorageKey } from "./storageKeys";
export { createMemoryStore, createWebStorageStore, type KeyValueStore } from "./keyValueStore";
export { createLocalStore, localStore, type LocalStore } from "./localStore";
export {
  login,
  requestPasswordReset,
  signup,
  storeSession,
  type SignInResponse,
  type SignupRequest,
} from "./auth";
export {
  checkStoredSession,
  getTenantId,
  getUserId,
  handleForcedSignOut,
  isSignedIn,
  sessionCheckTimeoutMs,
  signOut,
} from "./session";
export {
  getTenantInfo,
  getUserPreferences,
  getUserProfile,
  updateUserPreferences,
  updateUserProfile,
  type TenantInfo,
  type ThemePreference,
  type UserPreferences,
  type UserProfile,
} from "./account";
