// What the sidebar shows about the signed-in user and their company, and how it is loaded.

export interface ProfileSummary {
  name?: string | null;
  email?: string | null;
}

export interface OrganizationSummary {
  id: string;
  name: string;
  member_count: number;
}

export interface TenantSummary {
  id: string;
  name: string;
  company_name: string;
}

export interface FrameAccountSources {
  getUserProfile: () => Promise<ProfileSummary | null | undefined>;
  /** No value when the user belongs to no organisation. */
  getOrganization: () => Promise<{ id?: unknown; name?: unknown } | null | undefined>;
  getOrganizationMembers: () => Promise<unknown[] | null | undefined>;
  getTenantInfo: () => Promise<{ id?: unknown; name?: unknown; company_name?: unknown } | null | undefined>;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function firstLetter(value: string | null | undefined): string {
  return value?.trim().charAt(0).toUpperCase() ?? "";
}

/** One capital letter for the avatar: from the name, else the e-mail address, else "U". */
export function avatarLetter(profile: ProfileSummary | null): string {
  return firstLetter(profile?.name) || firstLetter(profile?.email) || "U";
}

export function profileName(profile: ProfileSummary | null, fallback: string): string {
  return profile?.name?.trim() || fallback;
}

export function badgeName(
  organization: OrganizationSummary | null,
  tenant: TenantSummary | null,
  fallback: string,
): string {
  return organization?.name || tenant?.company_name || tenant?.name || fallback;
}

/** Without an organisation the user is the company's only member. */
export function badgeMemberCount(organization: OrganizationSummary | null): number {
  return organization?.member_count || 1;
}

export async function loadProfile(sources: FrameAccountSources): Promise<ProfileSummary | null> {
  try {
    return (await sources.getUserProfile()) ?? null;
  } catch (error) {
    console.error("[Layout] Failed to load user profile:", error);
    return null;
  }
}

/** The organisation with its member count, or when there is none the tenant record. */
export async function loadOrganizationOrTenant(
  sources: FrameAccountSources,
): Promise<{ organization: OrganizationSummary | null; tenant: TenantSummary | null }> {
  let organization: Awaited<ReturnType<FrameAccountSources["getOrganization"]>> = null;
  try {
    organization = await sources.getOrganization();
  } catch (error) {
    console.error("[Layout] Failed to load organization:", error);
  }
  if (organization) {
    let memberCount = 0;
    try {
      const members = await sources.getOrganizationMembers();
      memberCount = Array.isArray(members) ? members.length : 0;
    } catch (error) {
      console.error("[Layout] Failed to load organization:", error);
    }
    return {
      organization: { id: text(organization.id), name: text(organization.name), member_count: memberCount },
      tenant: null,
    };
  }
  try {
    const tenant = await sources.getTenantInfo();
    if (!tenant) return { organization: null, tenant: null };
    return {
      organization: null,
      tenant: { id: text(tenant.id), name: text(tenant.name), company_name: text(tenant.company_name) },
    };
  } catch (error) {
    console.error("[Layout] Failed to load organization:", error);
    return { organization: null, tenant: null };
  }
}
