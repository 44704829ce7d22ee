import { normalizeLanguage, type Language } from "@/core/i18n";

export interface SearchSuggestion {
  label: string;
  query: string;
}

/** Built-in searches per language; the non-English queries add English words for English mail. */
export const searchSuggestions: Record<Language, readonly SearchSuggestion[]> = {
  da: [
    { label: "Adgangskoder og login", query: "adgangskode login password" },
    { label: "Fakturaer og regninger", query: "faktura regning betaling invoice" },
    { label: "Mødeinvitationer", query: "møde invitation kalender meeting" },
    { label: "Kontrakter", query: "kontrakt aftale underskrift contract" },
    { label: "Ubesvarede (venter)", query: "afventer svar venter pending response" },
  ],
  en: [
    { label: "Passwords and login", query: "passwords login" },
    { label: "Invoices and bills", query: "invoice bill payment" },
    { label: "Meeting invitations", query: "meeting invitation calendar" },
    { label: "Contracts", query: "contract agreement signature" },
    { label: "Unanswered (waiting)", query: "pending response waiting" },
  ],
  no: [
    { label: "Passord og innlogging", query: "passord innlogging password login" },
    { label: "Fakturaer og regninger", query: "faktura regning betaling invoice" },
    { label: "Møteinvitasjoner", query: "møte invitasjon kalender meeting" },
    { label: "Kontrakter", query: "kontrakt avtale signatur contract" },
    { label: "Ubesvarte (venter)", query: "venter svar pending response" },
  ],
  sv: [
    { label: "Lösenord och inloggning", query: "lösenord inloggning password login" },
    { label: "Fakturor och räkningar", query: "faktura räkning betalning invoice" },
    { label: "Mötesinbjudningar", query: "möte inbjudan kalender meeting" },
    { label: "Avtal", query: "avtal kontrakt underskrift contract" },
    { label: "Obesvarade (väntar)", query: "väntar svar pending response" },
  ],
  de: [
    { label: "Passwörter und Login", query: "passwort anmeldung password login" },
    { label: "Rechnungen", query: "rechnung zahlung invoice payment" },
    { label: "Besprechungseinladungen", query: "besprechung einladung kalender meeting" },
    { label: "Verträge", query: "vertrag vereinbarung unterschrift contract" },
    { label: "Unbeantwortet (wartend)", query: "wartet antwort pending response" },
  ],
};

export const MIN_SEARCH_LENGTH = 2;
export const MAX_RECENT_SEARCHES = 5;
export const RECENT_SEARCHES_SHOWN = 3;

export type SearchEntry =
  | { kind: "ai"; text: string }
  | { kind: "recent"; query: string }
  | { kind: "suggestion"; label: string; query: string };

/** The dropdown: the AI entry (2+ characters), recent searches (empty text), matching suggestions. */
export function searchEntries(text: string, recentSearches: readonly string[], language: string): SearchEntry[] {
  const entries: SearchEntry[] = [];
  if (text.length >= MIN_SEARCH_LENGTH) entries.push({ kind: "ai", text });
  if (text === "") {
    for (const query of recentSearches.slice(0, RECENT_SEARCHES_SHOWN)) entries.push({ kind: "recent", query });
  }
  const needle = text.toLowerCase();
  for (const suggestion of searchSuggestions[normalizeLanguage(language)]) {
    if (
      needle === "" ||
      suggestion.label.toLowerCase().includes(needle) ||
      suggestion.query.toLowerCase().includes(needle)
    ) {
      entries.push({ kind: "suggestion", ...suggestion });
    }
  }
  return entries;
}

/** Newest first, without duplicates, at most five. */
export function withRecentSearch(recentSearches: readonly string[], text: string): string[] {
  return [text, ...recentSearches.filter((entry) => entry !== text)].slice(0, MAX_RECENT_SEARCHES);
}

export type SearchCommand =
  | { kind: "ai"; text: string }
  | { kind: "mailbox"; text: string }
  | { kind: "plain"; query: string }
  | { kind: "none" };

/**
 * What Enter (or Shift+Enter) in the search field does. A highlighted suggestion or recent search
 * is an explicit choice and applies at any text length, as a click on it does.
 */
export function searchCommandForEnter(text: string, highlighted: SearchEntry | undefined, shift: boolean): SearchCommand {
  const longEnough = text.trim().length >= MIN_SEARCH_LENGTH;
  if (shift) return longEnough ? { kind: "mailbox", text } : { kind: "none" };
  if (highlighted && highlighted.kind !== "ai") return { kind: "plain", query: highlighted.query };
  if (!longEnough) return { kind: "none" };
  return { kind: "ai", text: highlighted?.kind === "ai" ? highlighted.text : text };
}
