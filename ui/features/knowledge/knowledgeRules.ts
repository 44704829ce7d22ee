import type { FaqTemplate, KnowledgeDocument } from "./api";

// The knowledge page's rules: filters, counters, sizes and keyword fields.

const contains = (value: string, query: string) => value.toLowerCase().includes(query);

/** Templates whose question or answer holds the search text, in any case. */
export function filterFaqs(templates: readonly FaqTemplate[], search: string): FaqTemplate[] {
  const query = search.trim().toLowerCase();
  if (query === "") return [...templates];
  return templates.filter((template) => contains(template.question, query) || contains(template.answerTemplate, query));
}

/** Documents whose file name holds the search text, in any case. */
export function filterDocuments(documents: readonly KnowledgeDocument[], search: string): KnowledgeDocument[] {
  const query = search.trim().toLowerCase();
  if (query === "") return [...documents];
  return documents.filter((document) => contains(document.filename, query));
}

export interface KnowledgeCounters {
  faqs: number;
  documents: number;
  /** How often the AI used a FAQ answer. */
  searches: number;
}

export function knowledgeCounters(templates: readonly FaqTemplate[], documents: readonly KnowledgeDocument[]): KnowledgeCounters {
  return {
    faqs: templates.length,
    documents: documents.length,
    searches: templates.reduce((sum, template) => sum + template.usageCount, 0),
  };
}

/** "a, ,b" is three keywords, the middle one empty; an empty field is none. */
export function splitKeywords(field: string): string[] {
  if (field.trim() === "") return [];
  return field.split(",").map((keyword) => keyword.trim());
}

/** Bytes below 1 KB, one-decimal kilobytes below 1 MB, else one-decimal megabytes (base 1024). */
export function formatFileSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

/** The document is the user's own (not a colleague's shared one). */
export const isOwnDocument = (document: KnowledgeDocument) => !document.isOrganizationShared;
export const isOwnTemplate = (template: FaqTemplate) => !template.isOrganizationShared;

// ---------------------------------------------------------------- counter animation

export const COUNTER_ANIMATION_MS = 1200;

/** The shown value `elapsed` ms into a change from `from` to `to` (ease-out cubic, whole numbers). */
export function animatedValue(from: number, to: number, elapsed: number): number {
  const t = Math.min(1, Math.max(0, elapsed / COUNTER_ANIMATION_MS));
  const eased = 1 - (1 - t) ** 3;
  return Math.round(from + (to - from) * eased);
}

// ---------------------------------------------------------------- activity page

export type ActivitySort = "most-used" | "recent";

const time = (value: string | null) => {
  const parsed = value ? Date.parse(value) : Number.NaN;
  return Number.isNaN(parsed) ? 0 : parsed;
};

export function sortForActivity(documents: readonly KnowledgeDocument[], sort: ActivitySort): KnowledgeDocument[] {
  const sorted = [...documents];
  if (sort === "most-used") return sorted.sort((a, b) => b.usageCount - a.usageCount);
  return sorted.sort((a, b) => time(b.lastUsedAt ?? b.updatedAt) - time(a.lastUsedAt ?? a.updatedAt));
}

export function activityCounters(documents: readonly KnowledgeDocument[]): { total: number; timesUsed: number; active: number } {
  return {
    total: documents.length,
    timesUsed: documents.reduce((sum, document) => sum + document.usageCount, 0),
    active: documents.filter((document) => document.usageCount > 0).length,
  };
}

/** A date as the UI language writes it, or null for a missing or unreadable one. */
export function formatDate(value: string | null, locale: string, withTime = false): string | null {
  if (!value) return null;
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return null;
  return date.toLocaleString(locale, {
    year: "numeric",
    month: "short",
    day: "numeric",
    ...(withTime ? { hour: "2-digit", minute: "2-digit" } : {}),
  });
}
