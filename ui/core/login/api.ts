import { fetchSingleSignOn, withQuery } from "@/core/api";

/** The provider's sign-in address; the service may answer without one. */
export interface AuthUrlAnswer {
  auth_url?: string;
}

/** Sign-in providers are asked without any session header. */
export function getMicrosoftAuthUrl(flow: "login", platform: "desktop"): Promise<AuthUrlAnswer> {
  return fetchSingleSignOn<AuthUrlAnswer>(withQuery("/oauth/microsoft/authorize", { flow, platform }));
}

export function getAppleAuthUrl(platform: "desktop"): Promise<AuthUrlAnswer> {
  return fetchSingleSignOn<AuthUrlAnswer>(withQuery("/oauth/apple/authorize", { platform }));
}
