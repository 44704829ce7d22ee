import type { Language } from "./languages";
import { normalizeLanguage } from "./languages";

type TextGroup = { [key: string]: string };

/** A language record: text keys to texts, optionally grouped one level deeper. */
export type TextRecord = { [key: string]: string | TextGroup };

/** The resolved texts of a table: exactly the keys of its Danish record. */
export type Texts<D extends TextRecord> = {
  readonly [K in keyof D]: D[K] extends string ? string : { readonly [G in keyof D[K]]: string };
};

/** A translation may leave keys out (they show in Danish) but may not invent keys. */
export type Translation<D extends TextRecord> = {
  [K in keyof D]?: D[K] extends string ? string : { [G in keyof D[K]]?: string };
};

export type TextTable<D extends TextRecord> = {
  readonly da: D;
} & { readonly [L in Exclude<Language, "da">]?: Translation<D> };

/**
 * Declares a feature's text table. The Danish record is complete and defines the keys; every
 * other language is checked against it, so a key missing in Danish fails the build.
 */
export function defineTexts<D extends TextRecord>(
  table: { da: D } & { [L in Exclude<Language, "da">]?: NoInfer<Translation<D>> },
): TextTable<D> {
  return table;
}

const resolvedTables = new WeakMap<object, Map<Language, unknown>>();

/** The table's texts in a language; missing languages and keys fall back to Danish. */
export function textsFor<D extends TextRecord>(table: TextTable<D>, language: string): Texts<D> {
  const code = normalizeLanguage(language);
  let byLanguage = resolvedTables.get(table);
  if (!byLanguage) {
    byLanguage = new Map();
    resolvedTables.set(table, byLanguage);
  }
  const cached = byLanguage.get(code);
  if (cached) return cached as Texts<D>;
  const resolved = mergeOverDanish(table.da, code === "da" ? undefined : table[code]);
  byLanguage.set(code, resolved);
  return resolved as Texts<D>;
}

function mergeOverDanish(danish: TextRecord, translation: Translation<TextRecord> | undefined): TextRecord {
  if (!translation) return danish;
  const merged: TextRecord = {};
  for (const [key, danishValue] of Object.entries(danish)) {
    const translated = translation[key];
    if (typeof danishValue === "string") {
      merged[key] = typeof translated === "string" ? translated : danishValue;
    } else {
      merged[key] = { ...danishValue, ...definedEntries(typeof translated === "object" ? translated : undefined) };
    }
  }
  return merged;
}

function definedEntries(group: { [key: string]: string | undefined } | undefined): TextGroup {
  const entries: TextGroup = {};
  for (const [key, value] of Object.entries(group ?? {})) {
    if (typeof value === "string") entries[key] = value;
  }
  return entries;
}
