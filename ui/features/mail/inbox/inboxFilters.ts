import type { SortBy, SortOrder } from "../api";

export interface InboxFilters {
  excludeLabels: string[];
  includeTags: string[];
  sortBy: SortBy;
  sortOrder: SortOrder;
  unreadFirst: boolean;
  hasDraftOnly: boolean;
}

/** The four categories hidden by default ("Alt irrelevant"). */
export const IRRELEVANT_LABELS = ["Marketing", "Newsletter", "Spam", "Phishing"] as const;

export const DEFAULT_INBOX_FILTERS: InboxFilters = {
  excludeLabels: [...IRRELEVANT_LABELS],
  includeTags: [],
  sortBy: "date",
  sortOrder: "desc",
  unreadFirst: false,
  hasDraftOnly: false,
};

/** How many filter settings differ from an empty filter; a non-date sort counts as one. */
export function filterBadgeCount(filters: InboxFilters): number {
  return [
    filters.excludeLabels.length > 0,
    filters.includeTags.length > 0,
    filters.unreadFirst,
    filters.hasDraftOnly,
    filters.sortBy !== "date",
  ].filter(Boolean).length;
}

export function toggled(values: readonly string[], value: string): string[] {
  return values.includes(value) ? values.filter((entry) => entry !== value) : [...values, value];
}

export function allIrrelevantHidden(filters: InboxFilters): boolean {
  return IRRELEVANT_LABELS.every((label) => filters.excludeLabels.includes(label));
}

/** Switching on puts the four at the end of the list (once each); switching off removes them. */
export function withAllIrrelevant(filters: InboxFilters, hidden: boolean): InboxFilters {
  const others = filters.excludeLabels.filter(
    (label) => !(IRRELEVANT_LABELS as readonly string[]).includes(label),
  );
  return { ...filters, excludeLabels: hidden ? [...others, ...IRRELEVANT_LABELS] : others };
}

export function withExcludedLabel(filters: InboxFilters, label: string): InboxFilters {
  return { ...filters, excludeLabels: toggled(filters.excludeLabels, label) };
}

export function withIncludedTag(filters: InboxFilters, tag: string): InboxFilters {
  return { ...filters, includeTags: toggled(filters.includeTags, tag) };
}
