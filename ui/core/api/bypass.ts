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

export interface FormUploadAnswer {
  status: number;
  statusText: string;
  bodyText: string;
}

export interface FormUploadOptions {
  /** Bytes of the request body sent so far; the form's total as the browser counts it. */
  onProgress?: (loaded: number, total: number) => void;
  /** Raised at once, without a request, when no token or tenant is stored. */
  notSignedInMessage: string;
  signal?: AbortSignal;
}

/**
 * A multipart POST with only the bearer token and the tenant, reporting how much of the body
 * has gone out (fetch cannot). Any status resolves; the caller reads the answer. An empty or
 * "/" base means the page's own origin.
 */
export async function postFormWithTokenAndTenant(path: string, form: FormData, options: FormUploadOptions): Promise<FormUploadAnswer> {
  const config = apiConfig();
  const headers = await sessionHeaders(false);
  if (!headers.Authorization || !headers["X-Tenant-ID"]) throw new ApiError(options.notSignedInMessage);
  const base = config.baseUrl === "" || config.baseUrl === "/" ? "/api" : config.baseUrl;
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open("POST", urlFor(base, path));
    for (const [name, value] of Object.entries(headers)) request.setRequestHeader(name, value);
    request.upload.onprogress = (event) => options.onProgress?.(event.loaded, event.lengthComputable ? event.total : 0);
    request.onload = () => resolve({ status: request.status, statusText: request.statusText, bodyText: request.responseText });
    request.onerror = () => reject(new TypeError("Failed to fetch"));
    request.onabort = () => reject(new DOMException("The upload was cancelled", "AbortError"));
    options.signal?.addEventListener("abort", () => request.abort(), { once: true });
    request.send(form);
  });
}
