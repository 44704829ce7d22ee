import { useEffect, useState } from "react";
import { getTenantInfo, getUserProfile } from "@/core/session";
import { loadOrganizationOrTenant, loadProfile } from "./frameAccount";
import type { FrameAccountSources, OrganizationSummary, ProfileSummary, TenantSummary } from "./frameAccount";
import { getOrganization, getOrganizationMembers } from "./organizationApi";

export const frameAccountSources: FrameAccountSources = {
  getUserProfile,
  getOrganization,
  getOrganizationMembers,
  getTenantInfo,
};

export interface FrameAccount {
  profile: ProfileSummary | null;
  organization: OrganizationSummary | null;
  tenant: TenantSummary | null;
  /** True until the organisation (or the tenant in its place) has been asked for. */
  isLoadingOrganization: boolean;
}

/** Loads the profile and the organisation once, when the frame is first shown. */
export function useFrameAccount(sources: FrameAccountSources = frameAccountSources): FrameAccount {
  const [profile, setProfile] = useState<ProfileSummary | null>(null);
  const [company, setCompany] = useState<Pick<FrameAccount, "organization" | "tenant">>({
    organization: null,
    tenant: null,
  });
  const [isLoadingOrganization, setIsLoadingOrganization] = useState(true);

  useEffect(() => {
    let active = true;
    void loadProfile(sources).then((loaded) => {
      if (active) setProfile(loaded);
    });
    void loadOrganizationOrTenant(sources).then((loaded) => {
      if (!active) return;
      setCompany(loaded);
      setIsLoadingOrganization(false);
    });
    return () => {
      active = false;
    };
    // Loaded once per frame; the sources never change while it is shown.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return { profile, ...company, isLoadingOrganization };
}
