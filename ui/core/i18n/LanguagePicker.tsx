import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { useState } from "react";
import { LanguageFlag } from "./flags";
import { languageNames, supportedLanguages, type Language } from "./languages";
import { useLanguage, useTexts } from "./LanguageProvider";
import { defineTexts } from "./textTable";

const pickerTexts = defineTexts({
  da: { chooseLanguage: "Vælg sprog" },
  en: { chooseLanguage: "Choose language" },
  no: { chooseLanguage: "Velg språk" },
  sv: { chooseLanguage: "Välj språk" },
  de: { chooseLanguage: "Sprache wählen" },
});

const labelOf = (language: Language) => language.toUpperCase();

interface LanguagePickerProps {
  className?: string;
  /** Where the list opens; the sidebar footer opens it upwards. */
  side?: "top" | "bottom";
}

/** The compact language switch of the sign-in screen and the sidebar footer. */
export function LanguagePicker({ className = "", side = "bottom" }: LanguagePickerProps) {
  const { language, setLanguage } = useLanguage();
  const texts = useTexts(pickerTexts);
  const [open, setOpen] = useState(false);

  return (
    <DropdownMenu.Root open={open} onOpenChange={setOpen} modal={false}>
      <DropdownMenu.Trigger
        aria-label={`${texts.chooseLanguage}: ${languageNames[language]}`}
        className={`inline-flex items-center gap-1.5 rounded-md border border-line bg-surface px-2 py-1 text-xs font-medium text-ink hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500 ${className}`}
      >
        <LanguageFlag language={language} />
        <span>{labelOf(language)}</span>
        <span aria-hidden="true" className="text-[10px] text-ink-muted">
          {open === (side === "bottom") ? "▲" : "▼"}
        </span>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          side={side}
          align="end"
          sideOffset={4}
          className="z-50 min-w-[7rem] rounded-md border border-line bg-surface p-1 text-ink shadow-lg"
        >
          {supportedLanguages.map((code) => (
            <DropdownMenu.Item
              key={code}
              onSelect={() => setLanguage(code)}
              aria-current={code === language ? "true" : undefined}
              className={`flex cursor-pointer items-center gap-2 rounded px-2 py-1.5 text-xs outline-none data-[highlighted]:bg-surface-muted ${
                code === language ? "bg-accent-50 font-semibold text-accent-700 dark:bg-accent-700/30 dark:text-accent-50" : ""
              }`}
            >
              <LanguageFlag language={code} />
              <span>{labelOf(code)}</span>
              <span className="text-ink-muted">{languageNames[code]}</span>
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
