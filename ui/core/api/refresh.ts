import { StorageKeys } from "@/core/session/storageKeys";
import { productionApiOrigin } from "./apiBase";
import { apiConfig, sessionStore } from "./config";

const refreshTimeoutMs = 10_000;

let pendingRefresh: Promise<string | null> | null = null;

/**
 * Asks the service for a new access token. Single-flight: callers that arrive while a refresh
 * runs share its outcome, so at most one refresh request is on the wire.
 */
export function refreshAccessToken(): Promise<string | null> {
  if (!pendingRefresh) {
    pendingRefresh = runRefresh().finally(() => {
      pendingRefresh = null;
    });
  }
  return pendingRefresh;
}

type SignInValues = { token?: unknown; tenant_id?: unknown; user_id?: unknown };

async function runRefresh(): Promise<string | null> {
  const config = apiConfig();
  const store = sessionStore(config);
  const refreshToken = await store.getItem(StorageKeys.REFRESH_TOKEN);
  if (!refreshToken) return null;

  const dropRefreshToken = async () => {
    await store.removeItem(StorageKeys.REFRESH_TOKEN);
    return null;
  };
  const storeRefreshed = async (values: SignInValues): Promise<string | null> => {
    if (typeof values.token !== "string" || values.token === "") return null;
    const entries: [string, string][] = [[StorageKeys.TOKEN, values.token]];
    if (typeof values.user_id === "string" && values.user_id) entries.push([StorageKeys.USER_ID, values.user_id]);
    if (typeof values.tenant_id === "string" && values.tenant_id) entries.push([StorageKeys.TENANT_ID, values.tenant_id]);
    await store.multiSet(entries);
    return values.token;
  };

  let refreshUrl = `${config.baseUrl}/auth/refresh`;
  if (refreshUrl.startsWith("/")) refreshUrl = productionApiOrigin + refreshUrl;
  const body = JSON.stringify({ refresh_token: refreshToken });

  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, refreshTimeoutMs);

  let response: Response;
  try {
    response = await postRefresh(refreshUrl, body, controller.signal);
  } catch (error) {
    clearTimeout(timer);
    const networkFailure = !timedOut && error instanceof TypeError;
    const text = error instanceof Error ? error.message : String(error);
    const crossOrigin =
      text.includes("access control checks") ||
      text.includes("CORS") ||
      (networkFailure && new URL(refreshUrl).origin === productionApiOrigin);

    if (crossOrigin) {
      console.warn("[API] Refresh rejected across origins; the refresh token is dropped");
      return dropRefreshToken();
    }
    if (networkFailure && isLocalBase(config.baseUrl)) {
      const recovered = await refreshAtProduction(body);
      if (recovered) return storeRefreshed(recovered);
    }
    if (networkFailure || timedOut) {
      console.warn(timedOut ? "[API] Refresh timed out" : "[API] Refresh failed: no network");
      return null;
    }
    console.warn("[API] Refresh failed:", text);
    return dropRefreshToken();
  }
  clearTimeout(timer);

  if (!response.ok) {
    if (response.status === 401) return dropRefreshToken();
    return null;
  }
  try {
    return await storeRefreshed((await response.json()) as SignInValues);
  } catch {
    return null;
  }
}

function postRefresh(url: string, body: string, signal?: AbortSignal): Promise<Response> {
  return fetch(url, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body,
    cache: "no-store",
    signal,
  });
}

function isLocalBase(baseUrl: string): boolean {
  return baseUrl === "" || baseUrl.startsWith("/") || baseUrl.includes("localhost");
}

// A local development base that cannot be reached gets one more try against production.
async function refreshAtProduction(body: string): Promise<SignInValues | null> {
  try {
    const response = await postRefresh(`${productionApiOrigin}/api/auth/refresh`, body);
    if (!response.ok) return null;
    return (await response.json()) as SignInValues;
  } catch {
    return null;
  }
}
