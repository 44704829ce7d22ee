import { postSignInRequest } from "@/core/api/bypass";
import { localStore } from "./localStore";
import { StorageKeys } from "./storageKeys";

/** What "/auth/login", "/auth/signup" and a single sign-on callback hand over. */
export interface SignInResponse {
  token: string;
  refresh_token?: string;
  tenant_id: string;
  user_id: string;
}

export interface SignupRequest {
  email: string;
  password: string;
  name: string;
  /** The company; sent as the empty text when not given. */
  company?: string;
}

// The refresh token is kept the moment it arrives; the caller stores the rest with storeSession.
async function keepRefreshToken(response: SignInResponse): Promise<SignInResponse> {
  if (response.refresh_token) await localStore.setItem(StorageKeys.REFRESH_TOKEN, response.refresh_token);
  return response;
}

export async function login(email: string, password: string): Promise<SignInResponse> {
  const response = await postSignInRequest("/auth/login", { email, password });
  return keepRefreshToken((await response.json()) as SignInResponse);
}

export async function signup(request: SignupRequest): Promise<SignInResponse> {
  const response = await postSignInRequest("/auth/signup", {
    email: request.email,
    password: request.password,
    name: request.name,
    tenant_name: request.company ?? "",
    accept_terms: true,
    terms_version: "1.0",
  });
  return keepRefreshToken((await response.json()) as SignInResponse);
}

/** Asks for a password-reset mail; 202 and 204 carry no answer. */
export async function requestPasswordReset(email: string): Promise<unknown> {
  const response = await postSignInRequest("/auth/forgot-password", { email: email.trim() });
  if (response.status === 202 || response.status === 204) return undefined;
  return response.json().catch(() => undefined);
}

/** Writes a new session in one go; without a refresh token it ends at the first expired access token. */
export async function storeSession(response: SignInResponse): Promise<void> {
  const entries: [string, string][] = [
    [StorageKeys.TOKEN, response.token],
    [StorageKeys.TENANT_ID, response.tenant_id],
    [StorageKeys.USER_ID, response.user_id],
  ];
  if (response.refresh_token) entries.push([StorageKeys.REFRESH_TOKEN, response.refresh_token]);
  await localStore.multiSet(entries);
}
