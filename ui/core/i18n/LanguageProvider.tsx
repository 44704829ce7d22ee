import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { getUserProfile, updateUserProfile } from "@/core/session/account";
import { localStore } from "@/core/session/localStore";
import { StorageKeys } from "@/core/session/storageKeys";
import { isSupportedLanguage, languageFromSystem, systemLocale, type Language } from "./languages";
import { textsFor, type TextRecord, type TextTable, type Texts } from "./textTable";

export interface LanguageContextValue {
  language: Language;
  setLanguage: (code: string) => void;
  /** True until the start-up choice has finished. */
  isLoading: boolean;
}

// Outside a provider (isolated component tests) the UI is Danish and ready.
const LanguageContext = createContext<LanguageContextValue>({
  language: "da",
  setLanguage: () => undefined,
  isLoading: false,
});

export interface LanguageProviderProps {
  children: ReactNode;
  /** The language of a first start; the web view's locale by default. */
  defaultLanguage?: Language;
  /**
   * The language the desktop host remembered from the last change. Written on every change and at
   * once, it is at least as fresh as storage, so it takes the stored language's place at start.
   */
  rememberedLanguage?: Language;
  /** Read the profile's language at start and send changes to it. */
  syncWithService?: boolean;
}

async function hasStoredToken(): Promise<boolean> {
  return Boolean(await localStore.getItem(StorageKeys.TOKEN).catch(() => null));
}

/** The start-up choice: remembered or stored language, else the default (stored); a signed-in profile wins. */
async function chooseStartLanguage(fallback: Language, syncWithService: boolean, remembered?: Language): Promise<Language> {
  let chosen: Language;
  try {
    const stored = remembered ?? (await localStore.getItem(StorageKeys.LANGUAGE));
    chosen = isSupportedLanguage(stored) ? stored : fallback;
    // Stored again when it came from elsewhere, so storage and the host agree.
    if (chosen !== stored || remembered) await localStore.setItem(StorageKeys.LANGUAGE, chosen);
  } catch (error) {
    console.warn("[Language] Could not read the stored language:", error);
    return remembered ?? fallback;
  }
  if (!syncWithService || !(await hasStoredToken())) return chosen;
  try {
    const profile = await getUserProfile();
    if (isSupportedLanguage(profile?.language)) {
      chosen = profile.language;
      await localStore.setItem(StorageKeys.LANGUAGE, chosen).catch(() => undefined);
    }
  } catch (error) {
    console.warn("[Language] Could not read the profile language:", error);
  }
  return chosen;
}

export function LanguageProvider({ children, defaultLanguage, rememberedLanguage, syncWithService = true }: LanguageProviderProps) {
  const fallback = defaultLanguage ?? languageFromSystem(systemLocale());
  const [language, setCurrentLanguage] = useState<Language>(fallback);
  const [isLoading, setIsLoading] = useState(true);

  useEffect(() => {
    let active = true;
    chooseStartLanguage(fallback, syncWithService, rememberedLanguage).then((chosen) => {
      if (!active) return;
      setCurrentLanguage(chosen);
      setIsLoading(false);
    });
    return () => {
      active = false;
    };
    // The start-up choice runs once.
  }, []);

  useEffect(() => {
    document.documentElement.lang = language;
  }, [language]);

  const setLanguage = useCallback(
    (code: string) => {
      if (!isSupportedLanguage(code)) return;
      setCurrentLanguage(code);
      localStore.setItem(StorageKeys.LANGUAGE, code).catch((error) => {
        console.warn("[Language] Could not store the language:", error);
      });
      if (!syncWithService) return;
      // The service's profile knows only Danish and English.
      void hasStoredToken().then((signedIn) => {
        if (!signedIn) return;
        updateUserProfile({ language: code === "da" ? "da" : "en" }).catch((error) => {
          console.warn("[Language] Could not update the profile language:", error);
        });
      });
    },
    [syncWithService],
  );

  const value = useMemo(() => ({ language, setLanguage, isLoading }), [language, setLanguage, isLoading]);
  return <LanguageContext.Provider value={value}>{children}</LanguageContext.Provider>;
}

export function useLanguage(): LanguageContextValue {
  return useContext(LanguageContext);
}

/** The texts of a table in the current language. */
export function useTexts<D extends TextRecord>(table: TextTable<D>): Texts<D> {
  const { language } = useLanguage();
  return textsFor(table, language);
}
