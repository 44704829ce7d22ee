import { Loader2, Search } from "lucide-react";
import { useEffect, useState } from "react";
import { useTexts } from "@/core/i18n";
import { createDealFromContact, searchDealsCandidates, type DealCandidateCustomer, type DealCandidateSearchResult } from "../api";
import { boardTexts } from "../texts";

interface MissingDealsPanelProps {
  /** After the service made the deal; `name` is the contact's name or e-mail, or the fallback. */
  onCreated: (name: string) => void;
  onFailed: (message: string) => void;
}

export const minimumSearchLength = 2;
export const searchDelayMs = 300;

const noResults: DealCandidateSearchResult = { customers: [], emails: [] };

/** Finds contacts that have no deal yet and turns one into a deal. */
export function MissingDealsPanel({ onCreated, onFailed }: MissingDealsPanelProps) {
  const texts = useTexts(boardTexts);
  const [query, setQuery] = useState("");
  const [results, setResults] = useState<DealCandidateSearchResult>(noResults);
  const [searching, setSearching] = useState(false);
  const [creatingId, setCreatingId] = useState<string | null>(null);
  const longEnough = query.trim().length >= minimumSearchLength;

  useEffect(() => {
    if (!longEnough) {
      setResults(noResults);
      return;
    }
    let current = true;
    // The wait before the request counts as searching, so "No results" never flashes for stale text.
    setSearching(true);
    const timer = setTimeout(() => {
      searchDealsCandidates(query)
        .catch(() => noResults)
        .then((found) => {
          if (!current) return;
          setResults(found);
          setSearching(false);
        });
    }, searchDelayMs);
    return () => {
      // A newer keystroke wins; an answer for older text is dropped.
      current = false;
      clearTimeout(timer);
      setSearching(false);
    };
  }, [query, longEnough]);

  const handleCreate = async (customer: DealCandidateCustomer) => {
    setCreatingId(customer.id);
    try {
      await createDealFromContact(customer.id);
      setQuery("");
      setResults(noResults);
      onCreated(customer.name || customer.email || texts.fromContact);
    } catch (error) {
      onFailed((error instanceof Error && error.message) || texts.createFailed);
    } finally {
      setCreatingId(null);
    }
  };

  const empty = results.customers.length === 0 && results.emails.length === 0;
  return (
    <section className="mx-6 mb-3 rounded-xl border border-line bg-surface p-4" aria-label={texts.missingDeals}>
      <label className="relative flex items-center">
        <Search className="pointer-events-none absolute left-2.5 size-4 text-ink-muted" aria-hidden="true" />
        <input type="search" value={query} onChange={(event) => setQuery(event.target.value)} placeholder={texts.searchContacts}
          aria-label={texts.searchContacts} autoFocus
          className="w-full rounded-lg border border-line bg-surface py-1.5 pr-8 pl-8 text-sm outline-none focus:border-accent-500" />
        {searching && <Loader2 className="absolute right-2.5 size-4 animate-spin text-accent-600" aria-label={texts.searching} />}
      </label>
      {longEnough && (
        <div className="mt-3">
          {results.customers.length > 0 && (
            <>
              <h3 className="text-xs font-semibold tracking-wide text-ink-muted uppercase">{texts.contacts}</h3>
              <ul className="mt-2 divide-y divide-line">
                {results.customers.map((customer) => (
                  <li key={customer.id} className="flex items-center gap-3 py-2 text-sm">
                    <div className="min-w-0 flex-1">
                      <p className="truncate font-medium">{customer.name || customer.email}</p>
                      <p className="truncate text-xs text-ink-muted">{[customer.company, customer.email].filter(Boolean).join(" · ")}</p>
                    </div>
                    <button type="button" disabled={creatingId === customer.id} onClick={() => void handleCreate(customer)}
                      className="rounded-lg bg-accent-600 px-3 py-1 text-xs font-semibold text-white hover:bg-accent-700 disabled:opacity-50">
                      {creatingId === customer.id ? texts.creating : texts.createDeal}
                    </button>
                  </li>
                ))}
              </ul>
            </>
          )}
          {empty && !searching && <p className="text-sm text-ink-muted">{texts.noResults}</p>}
        </div>
      )}
    </section>
  );
}
