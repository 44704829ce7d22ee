import type { SignInResponse } from "@/core/session";

/** What a single sign-on callback asks the screen to do. */
export type SignOnOutcome =
  | { kind: "failed"; message: string | null }
  | { kind: "signedIn"; session: SignInResponse }
  | { kind: "invalid" };

/**
 * Reads the query of a "norva://oauth-callback/<provider>" address. An error wins over any
 * session values; a session needs token, tenant and user, the refresh token is optional.
 */
export function readSignOnCallback(parameters: URLSearchParams): SignOnOutcome {
  const error = parameters.get("error");
  if (parameters.get("status") === "error" || error !== null) {
    return { kind: "failed", message: error ? error : null };
  }
  const token = parameters.get("token");
  const tenantId = parameters.get("tenant_id");
  const userId = parameters.get("user_id");
  if (!token || !tenantId || !userId) return { kind: "invalid" };
  const refreshToken = parameters.get("refresh_token");
  return {
    kind: "signedIn",
    session: { token, tenant_id: tenantId, user_id: userId, ...(refreshToken ? { refresh_token: refreshToken } : {}) },
  };
}

/** The query of a callback address handed back whole (the in-app session's answer); throws when unreadable. */
export function callbackParameters(address: string): URLSearchParams {
  return new URL(address.trim().replace(/^norva:\/\//i, "http://")).searchParams;
}
