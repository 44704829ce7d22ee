import type { Language } from "./languages";
import { normalizeLanguage } from "./languages";

type TextGroup = { [key: string]: string };

/** A language record: text keys to texts, optionally grouped one level deeper. */
export type TextRecord = { [key: string]: string | TextGroup };

/** The resolved texts of a table: exactly the keys of its Danish record. */
export type Texts<D extends TextRecord> = {
  readonly [K in keyof D]: D[K] extends string ? string : { readonly [G in keyof D[K]]: string };
};

/** Every other language has exactly the keys of the Danish record, groups included. */
export type Translation<D extends TextRecord> = {
  [K in keyof D]: D[K] extends string ? string : { [G in keyof D[K]]: string };
};

export type TextTable<D extends TextRecord> = {
  readonly da: D;
} & { readonly [L in Exclude<Language, "da">]: Translation<D> };

/**
 * Declares a feature's text table. The Danish record defines the keys; the type checker refuses
 * a table that leaves out a language, leaves out a key in one, or adds a key Danish lacks.
 */
export function defineTexts<D extends TextRecord>(
  table: { da: D } & { [L in Exclude<Language, "da">]: NoInfer<Translation<D>> },
): TextTable<D> {
  return table;
}

/** The table's texts in a language; a code outside the five reads Danish. */
export function textsFor<D extends TextRecord>(table: TextTable<D>, language: string): Texts<D> {
  return table[normalizeLanguage(language)] as Texts<D>;
}
