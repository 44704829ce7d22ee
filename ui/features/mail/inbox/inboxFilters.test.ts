import {
  DEFAULT_INBOX_FILTERS,
  allIrrelevantHidden,
  filterBadgeCount,
  withAllIrrelevant,
  withExcludedLabel,
  withIncludedTag,
} from "./inboxFilters";

describe("filterBadgeCount", () => {
  it.each([
    ["the default filters", DEFAULT_INBOX_FILTERS, 1],
    ["Alt irrelevant switched off", withAllIrrelevant(DEFAULT_INBOX_FILTERS, false), 0],
    [
      "every setting changed",
      { ...withIncludedTag(DEFAULT_INBOX_FILTERS, "vip"), unreadFirst: true, hasDraftOnly: true, sortBy: "sender" as const },
      5,
    ],
    ["an ascending date sort does not count", { ...DEFAULT_INBOX_FILTERS, sortOrder: "asc" as const }, 1],
  ])("%s → %i", (_name, filters, expected) => {
    expect(filterBadgeCount(filters)).toBe(expected);
  });
});

describe("Alt irrelevant", () => {
  it("is on by default and off once one of the four is shown again", () => {
    expect(allIrrelevantHidden(DEFAULT_INBOX_FILTERS)).toBe(true);
    expect(allIrrelevantHidden(withExcludedLabel(DEFAULT_INBOX_FILTERS, "Spam"))).toBe(false);
  });

  it("switching on appends the four once each and keeps other hidden labels", () => {
    const partial = { ...DEFAULT_INBOX_FILTERS, excludeLabels: ["Spam", "Faktura"] };
    expect(withAllIrrelevant(partial, true).excludeLabels).toEqual(["Faktura", "Marketing", "Newsletter", "Spam", "Phishing"]);
    expect(withAllIrrelevant(partial, false).excludeLabels).toEqual(["Faktura"]);
  });

  it("a single label toggles in and out", () => {
    const shown = withExcludedLabel(DEFAULT_INBOX_FILTERS, "Marketing");
    expect(shown.excludeLabels).toEqual(["Newsletter", "Spam", "Phishing"]);
    expect(withExcludedLabel(shown, "Marketing").excludeLabels).toEqual(["Newsletter", "Spam", "Phishing", "Marketing"]);
  });
});
