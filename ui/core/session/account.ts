import { fetchWithAuth } from "@/core/api/fetchWithAuth";

/** The signed-in user's profile, GET "/auth/profile". */
export interface UserProfile {
  name?: string;
  email?: string;
  first_name?: string;
  created_at?: string;
  language?: string;
  organization?: { name?: string; role?: string } | null;
}

export type ThemePreference = "light" | "dark" | "system";

/** GET and PATCH "/auth/preferences". */
export interface UserPreferences {
  theme_preference?: ThemePreference | string;
  dark_mode?: boolean;
  app_mode?: string;
}

export function getUserProfile(): Promise<UserProfile | undefined> {
  return fetchWithAuth<UserProfile>("/auth/profile");
}

export function updateUserProfile(changes: { name?: string; language?: string }): Promise<UserProfile | undefined> {
  return fetchWithAuth<UserProfile>("/auth/profile", { method: "PATCH", body: JSON.stringify(changes) });
}

/** GET "/auth/tenant": the user's company as the service knows it. */
export interface TenantInfo {
  id?: string;
  name?: string;
  company_name?: string;
}

export function getTenantInfo(): Promise<TenantInfo | undefined> {
  return fetchWithAuth<TenantInfo>("/auth/tenant");
}

export function getUserPreferences(): Promise<UserPreferences | undefined> {
  return fetchWithAuth<UserPreferences>("/auth/preferences");
}

export function updateUserPreferences(changes: UserPreferences): Promise<UserPreferences | undefined> {
  return fetchWithAuth<UserPreferences>("/auth/preferences", { method: "PATCH", body: JSON.stringify(changes) });
}
