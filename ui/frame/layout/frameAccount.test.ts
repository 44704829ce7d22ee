import {
  avatarLetter, badgeMemberCount, badgeName, loadOrganizationOrTenant, loadProfile, profileName,
} from "./frameAccount";
import type { FrameAccountSources } from "./frameAccount";

describe("avatar and name fallbacks", () => {
  it.each([
    [{ name: "birgitte holm", email: "x@y.dk" }, "B", "birgitte holm"],
    [{ name: "", email: "anna@firma.dk" }, "A", "User"],
    [{ name: "   ", email: "ølstue@firma.dk" }, "Ø", "User"],
    [{ email: "" }, "U", "User"],
    [null, "U", "User"],
  ])("%j shows the letter %s and the name %s", (profile, letter, name) => {
    expect(avatarLetter(profile)).toBe(letter);
    expect(profileName(profile, "User")).toBe(name);
  });
});

describe("organisation badge fallbacks", () => {
  const organization = { id: "o1", name: "Holm ApS", member_count: 4 };
  const tenant = { id: "t1", name: "holm", company_name: "Holm & Co" };

  it.each([
    ["the organisation", organization, tenant, "Holm ApS", 4],
    ["the tenant's company", null, tenant, "Holm & Co", 1],
    ["the tenant's name", null, { ...tenant, company_name: "" }, "holm", 1],
    ["the fallback", null, { id: "t1", name: "", company_name: "" }, "Company", 1],
    ["an organisation whose members could not be counted", { ...organization, member_count: 0 }, null, "Holm ApS", 1],
  ])("falls back to %s", (_case, org, ten, name, count) => {
    expect(badgeName(org, ten, "Company")).toBe(name);
    expect(badgeMemberCount(org)).toBe(count);
  });
});

describe("account load", () => {
  function sources(overrides: Partial<FrameAccountSources>): FrameAccountSources {
    return {
      getUserProfile: vi.fn(async () => ({ name: "Ida", email: "ida@firma.dk" })),
      getOrganization: vi.fn(async () => ({ id: "o1", name: "Firma A/S" })),
      getOrganizationMembers: vi.fn(async () => [{}, {}, {}]),
      getTenantInfo: vi.fn(async () => ({ id: "t1", name: "firma", company_name: "Firma" })),
      ...overrides,
    };
  }
  let errorLog: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    errorLog = vi.spyOn(console, "error").mockImplementation(() => {});
  });
  afterEach(() => errorLog.mockRestore());

  it("counts the members of an organisation and skips the tenant", async () => {
    const calls = sources({});
    expect(await loadOrganizationOrTenant(calls)).toEqual({
      organization: { id: "o1", name: "Firma A/S", member_count: 3 },
      tenant: null,
    });
    expect(calls.getTenantInfo).not.toHaveBeenCalled();
  });

  it("keeps the organisation with 0 members when the members call fails", async () => {
    const result = await loadOrganizationOrTenant(
      sources({ getOrganizationMembers: async () => Promise.reject(new Error("boom")) }),
    );
    expect(result.organization?.member_count).toBe(0);
  });

  it.each([
    ["no organisation", async () => undefined],
    ["a failing organisation call", async () => Promise.reject(new Error("Server Error"))],
  ])("reads the tenant after %s, with empty texts for missing fields", async (_case, getOrganization) => {
    const result = await loadOrganizationOrTenant(
      sources({ getOrganization, getTenantInfo: async () => ({ id: "t9", name: "solo" }) }),
    );
    expect(result).toEqual({ organization: null, tenant: { id: "t9", name: "solo", company_name: "" } });
  });

  it("ends with neither when organisation and tenant both fail, logging the failure", async () => {
    const result = await loadOrganizationOrTenant(
      sources({
        getOrganization: async () => Promise.reject(new Error("down")),
        getTenantInfo: async () => Promise.reject(new Error("down")),
      }),
    );
    expect(result).toEqual({ organization: null, tenant: null });
    expect(errorLog).toHaveBeenCalledWith("[Layout] Failed to load organization:", expect.any(Error));
  });

  it("logs a failing profile call and leaves the fallbacks", async () => {
    const profile = await loadProfile(sources({ getUserProfile: async () => Promise.reject(new Error("401")) }));
    expect(profile).toBeNull();
    expect(errorLog).toHaveBeenCalledWith("[Layout] Failed to load user profile:", expect.any(Error));
  });
});
