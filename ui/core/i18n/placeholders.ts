import { normalizeLanguage } from "./languages";

type PlaceholderValue = string | number | null | undefined;

// The mailbox-analysis counts may appear several times in one text.
const repeatedPlaceholders = ["emails", "customers", "deals"];
const zeroWhenMissing = ["customers", "deals"];

/**
 * Fills "{name}" placeholders. Single placeholders are replaced at their first occurrence;
 * "{emails}", "{customers}" and "{deals}" everywhere, a missing customers or deals count as 0.
 */
export function fillPlaceholders(text: string, values: Record<string, PlaceholderValue>): string {
  let filled = text;
  for (const [name, value] of Object.entries(values)) {
    if (value === undefined || value === null || repeatedPlaceholders.includes(name)) continue;
    filled = filled.replace(`{${name}}`, () => String(value));
  }
  for (const name of repeatedPlaceholders) {
    const value = values[name] ?? (zeroWhenMissing.includes(name) ? 0 : undefined);
    if (value === undefined || value === null) continue;
    filled = filled.replaceAll(`{${name}}`, () => String(value));
  }
  return filled;
}

/** A per-language record inside data (guides, categories): one text per language code. */
export type LocalizedValue = string | Partial<Record<string, string>>;

/** A plain text unchanged; a record gives the language's text, else Danish, else English, else "". */
export function localizedText(value: LocalizedValue | null | undefined, language: string): string {
  if (value === null || value === undefined) return "";
  if (typeof value === "string") return value;
  return value[normalizeLanguage(language)] || value.da || value.en || "";
}
