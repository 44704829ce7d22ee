import { BookOpen, HelpCircle, Search } from "lucide-react";
import { useRef, useState } from "react";
import { searchKnowledgeDocuments, type KnowledgeSearchResult } from "../api";
import { knowledgeDanish } from "../texts";
import { inputClass, pillClass, primaryButton } from "../ui";

/** Asks the knowledge base a question the way the AI does and shows what it finds. */
export function SearchTester() {
  const [query, setQuery] = useState("");
  const [results, setResults] = useState<KnowledgeSearchResult[] | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const [searching, setSearching] = useState(false);
  const generation = useRef(0);

  const run = async () => {
    if (query.trim() === "") {
      setMessage(knowledgeDanish.emptyQuery);
      setResults(null);
      return;
    }
    const mine = ++generation.current;
    setSearching(true);
    setMessage(null);
    try {
      const found = await searchKnowledgeDocuments(query);
      if (mine === generation.current) setResults(found);
    } catch (error) {
      if (mine !== generation.current) return;
      setResults(null);
      setMessage(error instanceof Error && error.message ? error.message : knowledgeDanish.searchFailed);
    } finally {
      if (mine === generation.current) setSearching(false);
    }
  };

  return (
    <div className="flex flex-col gap-3">
      <p className="text-sm font-semibold">{knowledgeDanish.testerTitle}</p>
      <form className="flex gap-2" onSubmit={(event) => { event.preventDefault(); void run(); }}>
        <input className={inputClass} value={query} onChange={(event) => setQuery(event.target.value)} placeholder={knowledgeDanish.testerPlaceholder}
          aria-label={knowledgeDanish.testerTitle} />
        <button type="submit" className={`${primaryButton} shrink-0`} disabled={searching}>
          <Search className="size-4" aria-hidden="true" />{searching ? knowledgeDanish.searching : knowledgeDanish.runSearch}
        </button>
      </form>
      {message && <p role="alert" className="text-sm text-ink-muted">{message}</p>}
      {results && results.length === 0 && <p className="text-sm text-ink-muted">{knowledgeDanish.noResults}</p>}
      {results && results.length > 0 && (
        <ol className="flex flex-col gap-2" aria-label={knowledgeDanish.results}>
          {results.map((result, index) => {
            const faq = result.type === "faq";
            const Icon = faq ? HelpCircle : BookOpen;
            return (
              <li key={`${index}-${result.id}`} className="rounded-xl border border-line p-3">
                <div className="flex items-center gap-2">
                  <span className={`${pillClass} ${faq ? "bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-200" : "bg-amber-100 text-amber-800 dark:bg-amber-500/15 dark:text-amber-200"}`}>
                    <Icon className="size-3" aria-hidden="true" />{faq ? knowledgeDanish.faqResult : knowledgeDanish.documentResult}
                  </span>
                  <span className="min-w-0 truncate text-sm font-medium">{result.title}</span>
                </div>
                <p className="mt-1.5 text-sm whitespace-pre-wrap text-ink-muted">{result.snippet}</p>
                <p className="mt-1.5 text-xs text-ink-muted">
                  {result.sourceName ?? result.title}
                  {result.sourceId && <> · {result.sourceId}</>}
                  {result.chunkIndex !== null && <> · {knowledgeDanish.chunk} {result.chunkIndex}</>}
                  {result.faqTemplateId && <> · {knowledgeDanish.faqTemplate} {result.faqTemplateId}</>}
                </p>
              </li>
            );
          })}
        </ol>
      )}
    </div>
  );
}
