import { initializeApiClient, type ApiClientConfig } from "@/core/api/config";
import { createMemoryStore, type KeyValueStore } from "@/core/session/keyValueStore";

export const testBaseUrl = "http://127.0.0.1:9999/api";

/** Configures the API client over fresh in-memory slots, seeded with the given session values. */
export async function setUpTestClient(
  session: Record<string, string> = {},
  overrides: Partial<ApiClientConfig> = {},
): Promise<{ storage: KeyValueStore; secure: KeyValueStore; config: ApiClientConfig }> {
  const storage = createMemoryStore();
  const secure = createMemoryStore();
  await secure.multiSet(Object.entries(session));
  const config: ApiClientConfig = { baseUrl: testBaseUrl, storage, secureStorage: secure, ...overrides };
  initializeApiClient(config);
  return { storage, secure, config };
}
