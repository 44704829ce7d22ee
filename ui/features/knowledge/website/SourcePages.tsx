import { useApiQuery } from "@/core/data";
import type { Texts } from "@/core/i18n";
import { getWebsitePages } from "../api";
import { knowledgeKeys } from "../queryKeys";
import { LoadingLine, pillClass } from "../ui";
import type { websiteTexts } from "./texts";

/** The pages a source's crawl stored, each with its category and passage count. */
export function SourcePages({ sourceId, texts }: { sourceId: string; texts: Texts<(typeof websiteTexts)["da"]> }) {
  const pages = useApiQuery({
    queryKey: knowledgeKeys.websitePages(sourceId),
    queryFn: (signal) => getWebsitePages(sourceId, signal),
    onError: (error) => console.warn("[Website] pages:", error),
  });
  if (pages.loading && !pages.data) return <LoadingLine label={texts.loading} />;
  if (!pages.data) return <p className="text-sm text-red-600 dark:text-red-400">{texts.pagesLoadError}</p>;
  if (pages.data.length === 0) return <p className="text-sm text-ink-muted">{texts.noPages}</p>;
  return (
    <ul className="divide-y divide-line rounded-xl border border-line" aria-label={texts.pagesCrawled}>
      {pages.data.map((page) => (
        <li key={page.url} className="flex items-center gap-2 px-3 py-2 text-sm">
          {page.category && <span className={`${pillClass} bg-surface-muted text-ink-muted`}>{page.category}</span>}
          <span className="min-w-0 flex-1 truncate" title={page.url}>{page.title ?? page.url}</span>
          <span className="shrink-0 text-xs text-ink-muted">{page.chunks} ✓</span>
        </li>
      ))}
    </ul>
  );
}
