export {
  isSupportedLanguage,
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
export { LanguagePicker, languageNames } from "./LanguagePicker";
export { LanguageFlag } from "./flags";
