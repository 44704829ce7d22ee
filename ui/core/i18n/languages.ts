/** The UI languages, in the order every language list shows them. */
export const supportedLanguages = ["da", "en", "no", "sv", "de"] as const;

export type Language = (typeof supportedLanguages)[number];

export function isSupportedLanguage(code: unknown): code is Language {
  return typeof code === "string" && (supportedLanguages as readonly string[]).includes(code);
}

/** A supported code stays; anything else (empty, unknown, "nb") becomes Danish. */
export function normalizeLanguage(code: unknown): Language {
  return isSupportedLanguage(code) ? code : "da";
}

/** The UI language that fits an operating-system locale such as "nb-NO" or "en-GB". */
export function languageFromSystem(locale: string | null | undefined): Language {
  const primary = (locale ?? "").split(/[-_]/)[0].toLowerCase();
  switch (primary) {
    case "da":
      return "da";
    case "sv":
      return "sv";
    case "no":
    case "nb":
    case "nn":
      return "no";
    case "de":
      return "de";
    default:
      return "en";
  }
}

/** The locale used for numbers and dates in a UI language. */
export function localeForLanguage(language: string): string {
  switch (language) {
    case "da":
      return "da-DK";
    case "no":
      return "nb-NO";
    case "sv":
      return "sv-SE";
    case "de":
      return "de-DE";
    default:
      return "en-US";
  }
}

/** The web view's own locale. */
export function systemLocale(): string {
  return typeof navigator === "undefined" ? "" : navigator.language ?? "";
}

/** Each language's name in itself, for lists that show full names (settings). */
export const languageNames: Record<Language, string> = {
  da: "Dansk",
  en: "English",
  no: "Norsk",
  sv: "Svenska",
  de: "Deutsch",
};
