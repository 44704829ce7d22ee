export {
  isSupportedLanguage,
  languageNames,
  languageFromSystem,
  localeForLanguage,
  normalizeLanguage,
  supportedLanguages,
  systemLocale,
  type Language,
} from "./languages";
export {
  defineTexts,
  textsFor,
  type TextRecord,
  type TextTable,
  type Texts,
  type Translation,
} from "./textTable";
export { fillPlaceholders, localizedText, type LocalizedValue } from "./placeholders";
export { LanguageProvider, useLanguage, useTexts, type LanguageContextValue, type LanguageProviderProps } from "./LanguageProvider";
export { commonTexts } from "./commonTexts";
export { statusTexts } from "./statusTexts";
// The picker (a menu with its own library) is imported from "@/core/i18n/LanguagePicker", so
// screens without it do not pull the menu into the first load.
export { LanguageFlag } from "./flags";
