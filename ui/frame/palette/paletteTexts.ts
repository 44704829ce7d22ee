import type { CommandCategory } from "../commands/frameCommands";

// The palette exists in Danish and English only; every other language reads the Danish texts.
export type PaletteLanguage = "da" | "en";

export function paletteLanguage(language: string): PaletteLanguage {
  return language === "en" ? "en" : "da";
}

export const paletteTexts: Record<
  PaletteLanguage,
  { placeholder: string; escapeKey: string; dialogTitle: string; headings: Record<CommandCategory, string> }
> = {
  da: {
    placeholder: "Skriv en kommando eller søg...",
    escapeKey: "ESC",
    dialogTitle: "Kommandopalet",
    headings: { ai: "AI Handlinger", navigation: "Navigation", action: "Hurtige Handlinger", search: "Søg" },
  },
  en: {
    placeholder: "Type a command or search...",
    escapeKey: "ESC",
    dialogTitle: "Command palette",
    headings: { ai: "AI Actions", navigation: "Navigation", action: "Quick Actions", search: "Search" },
  },
};

// Shown in Danish whatever the UI language.
export const paletteFixedTexts = {
  noResults: (query: string) => `Ingen kommandoer matcher "${query}"`,
  footer: [
    { key: "↑↓", label: "naviger" },
    { key: "↵", label: "vælg" },
    { key: "esc", label: "luk" },
  ],
};
