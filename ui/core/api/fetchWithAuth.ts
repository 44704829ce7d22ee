import { StorageKeys } from "@/core/session/storageKeys";
import { urlFor } from "./apiBase";
import { ApiError } from "./apiError";
import { apiConfig, requestLanguage, sessionStore, type ApiClientConfig } from "./config";
import { userMessageForCode, userMessageForError } from "./errorCodes";
import { rawMessageFromBody } from "./failureBody";
import { refreshAccessToken } from "./refresh";

export interface RequestOptions {
  method?: string;
  /** A JSON text or a multipart form. */
  body?: string | FormData;
  headers?: Record<string, string>;
  signal?: AbortSignal;
  /** Answer a 404 with no value instead of an error. */
  notFoundAsEmpty?: boolean;
}

export interface RawRequestOptions extends RequestOptions {
  /** Return the response itself (binary or streamed bodies). */
  rawResponse: true;
}

/**
 * The authenticated request every feature operation goes through: session headers, JSON
 * bodies, no caching, one retry after a token refresh, failures as one localised sentence.
 */
export function fetchWithAuth(path: string, options: RawRequestOptions): Promise<Response>;
export function fetchWithAuth<T = unknown>(path: string, options?: RequestOptions): Promise<T | undefined>;
export async function fetchWithAuth(
  path: string,
  options: RequestOptions & { rawResponse?: boolean } = {},
): Promise<unknown> {
  const config = apiConfig();
  const language = await requestLanguage(config);
  const send = (sendHeaders: Record<string, string>) =>
    fetch(urlFor(config.baseUrl, path), {
      method: options.method ?? "GET",
      headers: sendHeaders,
      body: options.body,
      cache: "no-store",
      signal: options.signal,
    });

  try {
    // Inside the mapping: the host's secure store may refuse the read (keychain locked, no
    // Secret Service), and that must reach the screen as one sentence like any failure.
    const [[, token], [, tenantId], [, userId]] = await sessionStore(config).multiGet([
      StorageKeys.TOKEN,
      StorageKeys.TENANT_ID,
      StorageKeys.USER_ID,
    ]);
    const headers: Record<string, string> = { ...options.headers };
    const isForm = typeof FormData !== "undefined" && options.body instanceof FormData;
    const callerSetType = Object.keys(headers).some((name) => name.toLowerCase() === "content-type");
    if (!isForm && !callerSetType) headers["Content-Type"] = "application/json";
    if (token) setHeader(headers, "Authorization", `Bearer ${token}`);
    if (tenantId) headers["X-Tenant-ID"] = tenantId;
    if (userId) headers["X-User-ID"] = userId;
    if (language) headers["X-Language"] = language;

    let response: Response;
    try {
      response = await send(headers);
    } catch (error) {
      if (error instanceof TypeError) throw new ApiError(userMessageForCode("network_error", language));
      throw error;
    }

    if (response.status === 401) {
      response = await cureUnauthorized(config, token, headers, send);
    }
    return await settle(response, options, language);
  } catch (error) {
    if (error instanceof ApiError) throw error;
    const text = error instanceof Error ? error.message : String(error);
    throw new ApiError(userMessageForError(text, language));
  }
}

function setHeader(headers: Record<string, string>, name: string, value: string) {
  for (const existing of Object.keys(headers)) {
    if (existing.toLowerCase() === name.toLowerCase()) delete headers[existing];
  }
  headers[name] = value;
}

/** Refresh once and resend; when nothing cures the 401 the session ends. */
async function cureUnauthorized(
  config: ApiClientConfig,
  sentToken: string | null,
  headers: Record<string, string>,
  send: (headers: Record<string, string>) => Promise<Response>,
): Promise<Response> {
  let lastToken = sentToken;
  const newToken = await refreshAccessToken();
  if (newToken) {
    const retryHeaders = { ...headers };
    setHeader(retryHeaders, "Authorization", `Bearer ${newToken}`);
    lastToken = newToken;
    const retry = await send(retryHeaders);
    if (retry.status !== 401) return retry;
  }

  const store = sessionStore(config);
  const restored = async () => {
    const current = await store.getItem(StorageKeys.TOKEN);
    return Boolean(current) && current !== lastToken;
  };
  // Another request may have renewed the session meanwhile: then it must not be ended.
  if (await restored()) throw new ApiError("Session restored - please retry request", 401);

  await store.multiRemove([StorageKeys.TOKEN, StorageKeys.TENANT_ID, StorageKeys.USER_ID]);
  if (config.onUnauthorized) {
    try {
      await config.onUnauthorized();
    } catch (error) {
      console.warn("[API] onUnauthorized failed:", error);
    }
  }
  throw new ApiError("Invalid token", 401);
}

async function settle(
  response: Response,
  options: RequestOptions & { rawResponse?: boolean },
  language: string,
): Promise<unknown> {
  if (response.ok) {
    if (options.rawResponse) return response;
    return parseJsonBody(response);
  }
  if (response.status === 404 && options.notFoundAsEmpty) return undefined;
  const bodyText = await response.text().catch(() => "");
  const raw = rawMessageFromBody(bodyText, response.status, response.statusText);
  throw new ApiError(userMessageForError(raw, language), response.status);
}

/** The parsed JSON of a success answer, or no value for every kind of empty or non-JSON body. */
async function parseJsonBody(response: Response): Promise<unknown> {
  if (response.status === 204) return undefined;
  if (response.headers.get("Content-Length") === "0") return undefined;
  const contentType = response.headers.get("Content-Type") ?? "";
  if (!contentType.includes("application/json")) return undefined;
  const text = await response.text();
  if (text.trim() === "") return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}
