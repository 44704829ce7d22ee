import { CheckCircle2, Inbox, RefreshCw } from "lucide-react";
import { useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { useToast } from "@/frame/toast";
import { getFAQResolvedEmails, type FaqResolvedEmail } from "../api";
import { formatDate } from "../knowledgeRules";
import { knowledgeKeys } from "../queryKeys";
import { cardClass, EmptyState, goBack, iconButton, LoadingLine, PageHeader, pillClass } from "../ui";
import { DraftReview, draftReviewAvailable, loadReviewSources } from "./DraftReview";
import { confidenceBarWidth, confidencePercent, resolvedRows, reviewableRows, type ResolvedFilter } from "./resolvedRows";
import { loadReviewEntries, type ReviewEntry } from "./reviewEntries";
import { faqResolvedTexts } from "./texts";

const FILTERS: readonly ResolvedFilter[] = ["all", "sent", "draft"];

interface Review {
  entries: ReviewEntry[];
  startIndex: number;
  loading: boolean;
}

/** "/faq-resolved": mails the AI answered from FAQ templates, with their drafts for review. */
export function FaqResolvedScreen() {
  const texts = useTexts(faqResolvedTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const navigate = useNavigate();
  const toast = useToast();
  const [filter, setFilter] = useState<ResolvedFilter>("all");
  const [review, setReview] = useState<Review | null>(null);
  const list = useApiQuery({
    queryKey: knowledgeKeys.faqResolved(filter),
    queryFn: (signal) => getFAQResolvedEmails({ days: 30, limit: 100, status: filter === "all" ? undefined : filter }, signal),
    onError: (error) => console.warn("[FaqResolved] load:", error),
  });
  // A failed reload keeps what was shown.
  const [shown, setShown] = useState(list.data);
  if (list.data && list.data !== shown) setShown(list.data);
  const data = list.data ?? shown;
  const rows = useMemo(() => resolvedRows(data?.emails ?? [], filter), [data, filter]);

  const openEmail = (row: FaqResolvedEmail) => void navigate(`/inbox/${encodeURIComponent(row.emailId)}`);
  const handleRow = async (row: FaqResolvedEmail) => {
    if (row.draftStatus !== "draft" || !row.draftId) {
      openEmail(row);
      return;
    }
    try {
      if (!(await draftReviewAvailable())) {
        openEmail(row);
        return;
      }
      setReview({ entries: [], startIndex: 0, loading: true });
      const loaded = await loadReviewEntries(reviewableRows(rows), row, await loadReviewSources());
      if (loaded.clickedMissing) toast.error(texts.draftNotFound, texts.draftNotFoundHint);
      if (loaded.clickedMissing || loaded.entries.length === 0) {
        setReview(null);
        openEmail(row);
        return;
      }
      setReview({ entries: loaded.entries, startIndex: loaded.startIndex, loading: false });
    } catch (error) {
      console.warn("[FaqResolved] review:", error);
      setReview(null);
      openEmail(row);
    }
  };
  const endReview = () => {
    setReview(null);
    void list.reload();
  };

  return (
    <div className="h-full overflow-y-auto text-ink">
      <div className="mx-auto flex max-w-6xl flex-col gap-5 px-6 py-6">
        <PageHeader title={texts.title} subtitle={texts.subtitle} backLabel={texts.back} onBack={() => goBack(navigate, "/dashboard")} />
        <div className={`${cardClass} flex flex-wrap items-center gap-3`}>
          <CheckCircle2 className="size-6 text-emerald-600 dark:text-emerald-400" aria-hidden="true" />
          <p className="text-sm"><span className="font-display text-2xl font-semibold tabular-nums">{data?.total ?? 0}</span> {texts.resolvedAutomatically}</p>
          <span className={`${pillClass} bg-surface-muted text-ink-muted`}>{texts.lastThirtyDays}</span>
          <button type="button" className={`${iconButton} ml-auto`} onClick={() => void list.reload()} aria-label={texts.refresh} title={texts.refresh}>
            <RefreshCw className={`size-4 ${list.loading ? "animate-spin" : ""}`} aria-hidden="true" />
          </button>
        </div>
        <div role="tablist" className="flex gap-1">
          {FILTERS.map((value) => (
            <button key={value} type="button" role="tab" aria-selected={filter === value} onClick={() => setFilter(value)}
              className={`rounded-lg px-3 py-1.5 text-sm font-medium ${filter === value ? "bg-accent-600 text-white" : "text-ink-muted hover:bg-surface-muted"}`}>
              {value === "all" ? texts.all : value === "sent" ? texts.sent : texts.draft}
            </button>
          ))}
        </div>
        {!data && list.loading ? <LoadingLine label={texts.loading} /> : rows.length === 0 ? (
          <EmptyState icon={Inbox} title={texts.empty} hint={texts.emptyHint} />
        ) : (
          <div className={`${cardClass} overflow-x-auto p-0`}>
            <table className="w-full text-left text-sm">
              <thead className="border-b border-line text-xs text-ink-muted">
                <tr>
                  <th scope="col" className="px-4 py-3 font-medium">{texts.columnEmail}</th>
                  <th scope="col" className="px-4 py-3 font-medium">{texts.columnFaq}</th>
                  <th scope="col" className="px-4 py-3 font-medium">{texts.columnStatus}</th>
                  <th scope="col" className="px-4 py-3 font-medium">{texts.columnConfidence}</th>
                  <th scope="col" className="px-4 py-3 font-medium">{texts.columnDate}</th>
                </tr>
              </thead>
              <tbody className="divide-y divide-line">
                {rows.map((row, index) => {
                  const percent = confidencePercent(row.confidenceScore);
                  return (
                    <tr key={`${index}-${row.emailId}`} tabIndex={0} onClick={() => void handleRow(row)}
                      onKeyDown={(event) => { if (event.key === "Enter") void handleRow(row); }}
                      className="cursor-pointer hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500">
                      <td className="max-w-xs px-4 py-3"><p className="truncate font-medium">{row.subject}</p><p className="truncate text-xs text-ink-muted">{row.fromEmail}</p></td>
                      <td className="max-w-xs px-4 py-3">
                        {row.faq ? (<><p className="truncate">{row.faq.question}</p>{row.faq.category && <p className="text-xs text-ink-muted">{row.faq.category}</p>}</>)
                          : <span className="text-ink-muted">{texts.noFaq}</span>}
                      </td>
                      <td className="px-4 py-3">
                        {row.draftStatus === null ? <span className="text-ink-muted">{texts.noStatus}</span> : (
                          <span className={`${pillClass} ${row.draftStatus === "sent" ? "bg-emerald-100 text-emerald-800 dark:bg-emerald-500/15 dark:text-emerald-200" : "bg-amber-100 text-amber-800 dark:bg-amber-500/15 dark:text-amber-200"}`}>
                            {row.draftStatus === "sent" ? texts.sent : texts.draft}
                          </span>
                        )}
                      </td>
                      <td className="px-4 py-3">
                        {percent === null ? "—" : (
                          <div className="flex items-center gap-2">
                            <div className="h-1.5 w-16 overflow-hidden rounded-full bg-surface-muted"><div className="h-full rounded-full bg-accent-500" style={{ width: `${confidenceBarWidth(row.confidenceScore)}%` }} /></div>
                            <span className="tabular-nums">{percent}%</span>
                          </div>
                        )}
                      </td>
                      <td className="px-4 py-3 whitespace-nowrap text-ink-muted">{formatDate(row.resolvedAt, locale, true) ?? texts.noDate}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
        )}
      </div>
      {review && <DraftReview open entries={review.entries} loading={review.loading} startIndex={review.startIndex} onClose={endReview} onCompleted={endReview} />}
    </div>
  );
}
