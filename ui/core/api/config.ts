import type { KeyValueStore } from "@/core/session/keyValueStore";
import { StorageKeys } from "@/core/session/storageKeys";
import { ApiError } from "./apiError";

export interface ApiClientConfig {
  /** An origin followed by "/api"; every path is appended to it. */
  baseUrl: string;
  /** Plain slot; the language is read from it. */
  storage: KeyValueStore;
  /** Slot of the session keys; the plain slot serves when absent. */
  secureStorage?: KeyValueStore;
  /** Called when a 401 cannot be cured by a refresh. */
  onUnauthorized?: () => void | Promise<void>;
  /** Value of the X-Language header. */
  getLanguage?: () => string | null | undefined | Promise<string | null | undefined>;
}

let current: ApiClientConfig | null = null;

/** Configures the one API client; called once at start, before anything renders. */
export function initializeApiClient(config: ApiClientConfig): void {
  current = config;
}

export function apiConfig(): ApiClientConfig {
  if (!current) throw new ApiError("API client not initialized. Call initializeApiClient() first.");
  return current;
}

export function sessionStore(config: ApiClientConfig): KeyValueStore {
  return config.secureStorage ?? config.storage;
}

export async function requestLanguage(config: ApiClientConfig): Promise<string> {
  try {
    const language = config.getLanguage
      ? await config.getLanguage()
      : await config.storage.getItem(StorageKeys.LANGUAGE);
    return language || "da";
  } catch {
    return "da";
  }
}
