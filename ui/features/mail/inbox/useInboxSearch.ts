import { useCallback, useRef, useState } from "react";
import { getEmails, smartSearchEmails, type Email, type MailFolder } from "../api";
import type { InboxFilters } from "./inboxFilters";
import { MAILBOX_SEARCH_LIMIT, SMART_SEARCH_LIMIT, folderArgument } from "./paging";
import { withRecentSearch } from "./searchModel";

// Kept while the program runs, across visits of the inbox.
let rememberedSearches: string[] = [];

export interface InboxSearchCallbacks {
  onAiSearchFailed: (error: unknown) => void;
  onMailboxSearchFailed: (error: unknown) => void;
  /** The first result is focused and selected. */
  onResults: (results: Email[]) => void;
}

export interface InboxSearch {
  smartResults: Email[] | null;
  mailboxResults: Email[] | null;
  searching: boolean;
  recentSearches: string[];
  runAiSearch: (text: string) => Promise<void>;
  runMailboxSearch: (text: string, filters: InboxFilters, folder: MailFolder | null) => Promise<void>;
  /** Drops both results; an answer still on its way is dropped as well. */
  clearResults: () => void;
  /** Changes a result row in place; `null` removes it. */
  updateResult: (id: string, change: ((email: Email) => Email) | null) => void;
}

function changed(results: Email[] | null, id: string, change: ((email: Email) => Email) | null): Email[] | null {
  if (!results) return results;
  return change ? results.map((row) => (row.id === id ? change(row) : row)) : results.filter((row) => row.id !== id);
}

/** The two explicit searches of the inbox: AI search and mailbox search. */
export function useInboxSearch(callbacks: InboxSearchCallbacks): InboxSearch {
  const [smartResults, setSmartResults] = useState<Email[] | null>(null);
  const [mailboxResults, setMailboxResults] = useState<Email[] | null>(null);
  const [searching, setSearching] = useState(false);
  const [recentSearches, setRecentSearches] = useState<string[]>(rememberedSearches);
  const generationRef = useRef(0);
  const callbacksRef = useRef(callbacks);
  callbacksRef.current = callbacks;

  const remember = useCallback((text: string) => {
    rememberedSearches = withRecentSearch(rememberedSearches, text);
    setRecentSearches(rememberedSearches);
  }, []);

  const run = useCallback(
    async (text: string, search: () => Promise<Email[]>, apply: (results: Email[]) => void, onFailure: (error: unknown) => void) => {
      const current = ++generationRef.current;
      remember(text);
      setSearching(true);
      try {
        const results = await search();
        if (current !== generationRef.current) return;
        apply(results);
        callbacksRef.current.onResults(results);
      } catch (error) {
        if (current === generationRef.current) onFailure(error);
      } finally {
        if (current === generationRef.current) setSearching(false);
      }
    },
    [remember],
  );

  const runAiSearch = useCallback(
    async (text: string) => {
      const query = text.trim();
      if (!query) return;
      setMailboxResults(null);
      await run(
        query,
        () => smartSearchEmails(query, SMART_SEARCH_LIMIT),
        setSmartResults,
        (error) => callbacksRef.current.onAiSearchFailed(error),
      );
    },
    [run],
  );

  const runMailboxSearch = useCallback(
    async (text: string, filters: InboxFilters, folder: MailFolder | null) => {
      const query = text.trim();
      if (!query) return;
      setSmartResults(null);
      await run(
        query,
        () =>
          getEmails(1, MAILBOX_SEARCH_LIMIT, {
            searchQuery: query,
            excludeLabels: filters.excludeLabels,
            folder: folderArgument(folder),
          }),
        setMailboxResults,
        (error) => callbacksRef.current.onMailboxSearchFailed(error),
      );
    },
    [run],
  );

  const clearResults = useCallback(() => {
    generationRef.current++;
    setSearching(false);
    setSmartResults(null);
    setMailboxResults(null);
  }, []);

  const updateResult = useCallback((id: string, change: ((email: Email) => Email) | null) => {
    setSmartResults((results) => changed(results, id, change));
    setMailboxResults((results) => changed(results, id, change));
  }, []);

  return {
    smartResults,
    mailboxResults,
    searching,
    recentSearches,
    runAiSearch,
    runMailboxSearch,
    clearResults,
    updateResult,
  };
}
