import { BarChart3, BookOpen, FileText, Sparkles } from "lucide-react";
import { useMemo, useState } from "react";
import { useNavigate } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { getKnowledgeDocuments } from "../api";
import { activityCounters, formatDate, sortForActivity, type ActivitySort } from "../knowledgeRules";
import { knowledgeKeys } from "../queryKeys";
import { knowledgeTexts } from "../texts";
import { cardClass, EmptyState, goBack, LoadingLine, PageHeader, primaryButton } from "../ui";

/** "/knowledge-activity": how much the AI uses each document. */
export function KnowledgeActivityScreen() {
  const texts = useTexts(knowledgeTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const navigate = useNavigate();
  const [sort, setSort] = useState<ActivitySort>("most-used");
  const documents = useApiQuery({ queryKey: knowledgeKeys.documents, queryFn: (signal) => getKnowledgeDocuments(signal), onError: (error) => console.warn("[KnowledgeActivity] documents:", error) });
  const all = useMemo(() => documents.data ?? [], [documents.data]);
  const rows = useMemo(() => sortForActivity(all, sort), [all, sort]);
  const counters = activityCounters(all);

  const figure = (icon: typeof FileText, value: number, label: string) => {
    const Icon = icon;
    return (
      <div className={`${cardClass} flex items-center gap-3`}>
        <Icon className="size-5 text-accent-600 dark:text-accent-300" aria-hidden="true" />
        <div><p className="font-display text-2xl font-semibold tabular-nums">{value.toLocaleString(locale)}</p><p className="text-xs text-ink-muted">{label}</p></div>
      </div>
    );
  };

  return (
    <div className="h-full overflow-y-auto text-ink">
      <div className="mx-auto flex max-w-5xl flex-col gap-5 px-6 py-6">
        <PageHeader title={texts.activityTitle} subtitle={texts.activitySubtitle} backLabel={texts.back} onBack={() => goBack(navigate, "/knowledge")} />
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-3">
          {figure(FileText, counters.total, texts.totalDocuments)}
          {figure(Sparkles, counters.timesUsed, texts.timesUsed)}
          {figure(BarChart3, counters.active, texts.activeDocuments)}
        </div>
        <div role="tablist" className="flex gap-1">
          {(["most-used", "recent"] as const).map((value) => (
            <button key={value} type="button" role="tab" aria-selected={sort === value} onClick={() => setSort(value)}
              className={`rounded-lg px-3 py-1.5 text-sm font-medium ${sort === value ? "bg-accent-600 text-white" : "text-ink-muted hover:bg-surface-muted"}`}>
              {value === "most-used" ? texts.mostUsed : texts.recentlyUsed}
            </button>
          ))}
        </div>
        {documents.loading && !documents.data ? <LoadingLine label={texts.loading} /> : rows.length === 0 ? (
          <EmptyState icon={BookOpen} title={texts.noActivity} hint={texts.noActivityHint}
            action={<button type="button" className={`${primaryButton} mt-2`} onClick={() => void navigate("/knowledge")}>{texts.goToKnowledge}</button>} />
        ) : (
          <ul className={`${cardClass} divide-y divide-line p-0`}>
            {rows.map((document) => (
              <li key={document.id}>
                <button type="button" onClick={() => void navigate(`/knowledge?doc=${encodeURIComponent(document.id)}`)}
                  className="flex w-full items-center gap-4 px-5 py-3 text-left hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500">
                  <FileText className="size-5 shrink-0 text-ink-muted" aria-hidden="true" />
                  <div className="min-w-0 flex-1">
                    <p className="truncate font-medium">{document.filename}</p>
                    <p className="text-xs text-ink-muted">
                      {(document.fileType ?? "file").toUpperCase()} · {document.chunkCount} {texts.sections} · {formatDate(document.createdAt, locale) ?? texts.notUsedYet}
                    </p>
                  </div>
                  <span className="shrink-0 text-sm font-semibold tabular-nums">{document.usageCount} <span className="font-normal text-ink-muted">{texts.timesUsedSuffix}</span></span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </div>
  );
}
