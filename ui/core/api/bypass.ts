import { StorageKeys } from "@/core/session/storageKeys";
import { urlFor } from "./apiBase";
import { ApiError } from "./apiError";
import { apiConfig, requestLanguage, sessionStore } from "./config";
import { signInFailureMessage } from "./failureBody";

// Requests that do not go through fetchWithAuth: no refresh on 401, no error-code mapping.

/** The sign-in family (login, sign-up, password reset): JSON POST without any session header. */
export async function postSignInRequest(path: string, body: unknown): Promise<Response> {
  const config = apiConfig();
  const response = await fetch(urlFor(config.baseUrl, path), {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
    cache: "no-store",
  });
  if (!response.ok) {
    const bodyText = await response.text().catch(() => "");
    throw new ApiError(signInFailureMessage(bodyText, response.statusText), response.status);
  }
  return response;
}

export interface SingleSignOnOptions {
  method?: "GET" | "POST";
  body?: unknown;
  /** Carry the session headers of fetchWithAuth (mailbox connections); sign-in providers send none. */
  withSession?: boolean;
  /** Report the body's `error` field on failure (Apple's native sign-in). */
  errorFromBody?: boolean;
}

/** The single sign-on address family: read directly as JSON; a failure raises "API error: " + status text. */
export async function fetchSingleSignOn<T>(path: string, options: SingleSignOnOptions = {}): Promise<T> {
  const config = apiConfig();
  const headers: Record<string, string> = {};
  if (options.body !== undefined) headers["Content-Type"] = "application/json";
  if (options.withSession) Object.assign(headers, await sessionHeaders(true));
  const response = await fetch(urlFor(config.baseUrl, path), {
    method: options.method ?? "GET",
    headers,
    body: options.body === undefined ? undefined : JSON.stringify(options.body),
    cache: "no-store",
  });
  if (!response.ok) {
    let message = `API error: ${response.statusText}`;
    if (options.errorFromBody) {
      const answer = (await response.json().catch(() => null)) as { error?: unknown } | null;
      if (answer && typeof answer.error === "string" && answer.error) message = answer.error;
    }
    throw new ApiError(message, response.status);
  }
  return (await response.json()) as T;
}

/**
 * Upload and download helpers that send only the bearer token and the tenant (knowledge
 * upload, research-result download). The caller reads the response and reports its failure.
 */
export async function fetchWithTokenAndTenant(path: string, init: { method?: string; body?: FormData } = {}): Promise<Response> {
  const config = apiConfig();
  return fetch(urlFor(config.baseUrl, path), {
    method: init.method ?? "GET",
    headers: await sessionHeaders(false),
    body: init.body,
    cache: "no-store",
  });
}

async function sessionHeaders(full: boolean): Promise<Record<string, string>> {
  const config = apiConfig();
  const [[, token], [, tenantId], [, userId]] = await sessionStore(config).multiGet([
    StorageKeys.TOKEN,
    StorageKeys.TENANT_ID,
    StorageKeys.USER_ID,
  ]);
  const headers: Record<string, string> = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  if (tenantId) headers["X-Tenant-ID"] = tenantId;
  if (full) {
    if (userId) headers["X-User-ID"] = userId;
    headers["X-Language"] = await requestLanguage(config);
  }
  return headers;
}
