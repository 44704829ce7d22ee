import { fetchWithAuth } from "@/core/api";

/** GET /organizations/me; `settings` may arrive as an object or as a JSON text. */
export interface OrganizationRecord {
  id: string;
  name: string;
  settings?: Record<string, unknown> | string | null;
  member_count?: number;
}

/** A member as the service sends it; the organisation screen normalises the alternatives. */
export interface OrganizationMemberRecord {
  id?: string;
  user_id?: string;
  tenant_id?: string;
  name?: string;
  tenant_name?: string;
  email?: string;
  user_email?: string;
  role?: string;
  avatar_url?: string | null;
  joined_at?: string | null;
}

/** The user's organisation; no value when they belong to none (the service answers 404). */
export function getOrganization(): Promise<OrganizationRecord | undefined> {
  return fetchWithAuth<OrganizationRecord>("/organizations/me", { notFoundAsEmpty: true });
}

/** The members of the user's organisation; no value when there is no organisation. */
export function getOrganizationMembers(): Promise<OrganizationMemberRecord[] | undefined> {
  return fetchWithAuth<OrganizationMemberRecord[]>("/organizations/me/members", { notFoundAsEmpty: true });
}
