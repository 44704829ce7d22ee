import type { Customer } from "./customerRecords";
import { clampedFocus, filterCustomers, filterOrganizations, initials, isEmailAddress, isPhoneNumber, movedFocus, websiteAddress } from "./customerRules";

const customer = (id: string, change: Partial<Customer>): Customer => ({
  id, email: `${id}@x.dk`, name: null, company: null, phone: null, notes: null, tags: [], emailCount: 0, dealCount: 0, lastContact: null, ...change,
});
const list = [
  customer("ann", { name: "Ann Holm", company: "Bageriet Surdej ApS" }),
  customer("bo", { name: "Bo Berg", company: "Bageriet Surdej" }),
  customer("cy", { name: "Cy Ager", company: "Kirk Cykler" }),
];
const ids = (customers: Customer[]) => customers.map((entry) => entry.id);

describe("the customer list filters", () => {
  it.each([
    { why: "the company filter matches the name exactly, not a shortened form", search: "", company: "Bageriet Surdej ApS", shown: ["ann"] },
    { why: "search and company filter apply together", search: "bo", company: "Bageriet Surdej", shown: ["bo"] },
    { why: "search looks in e-mail, name and company, ignoring case", search: "KIRK", company: null, shown: ["cy"] },
    { why: "search by address", search: "ann@", company: null, shown: ["ann"] },
  ])("$why", ({ search, company, shown }) => expect(ids(filterCustomers(list, search, company))).toEqual(shown));

  it("searches companies by name, domain and industry", () => {
    const organizations = [
      { id: "1", name: "Kirk Cykler", domain: "kirk.dk", website: null, industry: "Detailhandel", notes: null, customerCount: 1, createdAt: null },
      { id: "2", name: "Holm Byg", domain: null, website: null, industry: "Byggeri", notes: null, customerCount: 0, createdAt: null },
    ];
    expect(filterOrganizations(organizations, "byg").map((entry) => entry.id)).toEqual(["2"]);
    expect(filterOrganizations(organizations, "KIRK.DK").map((entry) => entry.id)).toEqual(["1"]);
    expect(filterOrganizations(organizations, "detail").map((entry) => entry.id)).toEqual(["1"]);
  });
});

describe("field rules", () => {
  it.each([
    ["Ann Marie Holm", "ann@x.dk", "AM"],
    ["  søren  ", "s@x.dk", "S"],
    [null, "lene@x.dk", "LE"],
    ["Åse Øster", "aase@x.dk", "ÅØ"],
  ])("initials of %j / %s are %s", (name, email, shown) => expect(initials(name, email)).toBe(shown));

  it.each([
    ["ann@holm", false],
    ["ann@holm.dk", true],
    ["ann holm@x.dk", false],
    ["ann@@x.dk", false],
    ["@x.dk", false],
  ])("%s is an address: %s", (text, valid) => expect(isEmailAddress(text)).toBe(valid));

  it.each([
    ["+45 12 34 56 78", true],
    ["040-12 34 56", true],
    ["1234", false],
    ["ring mig", false],
  ])("%s is a phone number: %s", (text, valid) => expect(isPhoneNumber(text)).toBe(valid));

  it("puts the secure scheme in front of a website without one", () => {
    expect(websiteAddress("kirk.dk")).toBe("https://kirk.dk");
    expect(websiteAddress("http://kirk.dk")).toBe("http://kirk.dk");
  });

  it("keeps the focus within the list", () => {
    expect(movedFocus(2, 1, 3)).toBe(2);
    expect(movedFocus(0, -1, 3)).toBe(0);
    expect(movedFocus(-1, 1, 3)).toBe(0);
    expect(movedFocus(0, 1, 0)).toBe(-1);
    expect(clampedFocus(4, 2)).toBe(1);
    expect(clampedFocus(1, 2)).toBe(1);
  });
});
