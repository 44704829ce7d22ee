import { BookOpen, CheckCircle2, ChevronRight, Globe, type LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { useNavigate } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { getFAQResolvedEmails, getFAQTemplates, getKnowledgeDocuments, getWebsiteStats } from "../api";
import { knowledgeCounters } from "../knowledgeRules";
import { knowledgeKeys } from "../queryKeys";
import { resolvedRows } from "../faqResolved/resolvedRows";
import { cardTexts } from "./texts";

// The dashboard's knowledge, FAQ and website cards. Failures show zeros.

const zeroOnFailure = <T,>(load: Promise<T>, zero: T) =>
  load.catch((error: unknown) => {
    if (error instanceof DOMException && error.name === "AbortError") throw error;
    console.warn("[Dashboard] knowledge card:", error);
    return zero;
  });

interface SummaryCardProps {
  icon: LucideIcon;
  title: string;
  hint: string;
  action: string;
  onOpen: () => void;
  columns?: 2 | 3;
  children: ReactNode;
}

function SummaryCard({ icon: Icon, title, hint, action, onOpen, columns = 2, children }: SummaryCardProps) {
  return (
    <section aria-label={title} className="flex flex-col rounded-2xl border border-line bg-surface p-5 text-ink shadow-sm">
      <div className="flex items-center gap-3">
        <span className="flex size-9 items-center justify-center rounded-xl bg-accent-50 text-accent-600 dark:bg-accent-500/15 dark:text-accent-300"><Icon className="size-5" aria-hidden="true" /></span>
        <div className="min-w-0"><h3 className="font-display font-semibold">{title}</h3><p className="truncate text-xs text-ink-muted">{hint}</p></div>
      </div>
      <div className={`mt-4 grid flex-1 gap-3 ${columns === 3 ? "grid-cols-3" : "grid-cols-2"}`}>{children}</div>
      <button type="button" onClick={onOpen}
        className="mt-4 inline-flex items-center gap-1 self-start rounded-lg text-sm font-medium text-accent-600 hover:text-accent-700 focus-visible:outline-2 focus-visible:outline-accent-500 dark:text-accent-300">
        {action}<ChevronRight className="size-4" aria-hidden="true" />
      </button>
    </section>
  );
}

function Figure({ value, label }: { value: number; label: string }) {
  const { language } = useLanguage();
  return (
    <div className="min-w-0 rounded-xl bg-surface-muted p-3">
      <p className="font-display text-2xl font-semibold tabular-nums">{value.toLocaleString(localeForLanguage(language))}</p>
      <p className="text-xs text-ink-muted">{label}</p>
    </div>
  );
}

/** FAQ templates, documents and how often the AI used a FAQ answer; opens the knowledge center. */
export function KnowledgeSummaryCard() {
  const texts = useTexts(cardTexts);
  const navigate = useNavigate();
  const documents = useApiQuery({ queryKey: knowledgeKeys.documents, queryFn: (signal) => zeroOnFailure(getKnowledgeDocuments(signal), []) });
  const templates = useApiQuery({ queryKey: knowledgeKeys.faqTemplates, queryFn: (signal) => zeroOnFailure(getFAQTemplates(signal), []) });
  const counters = knowledgeCounters(templates.data ?? [], documents.data ?? []);
  return (
    <SummaryCard icon={BookOpen} title={texts.knowledgeTitle} hint={texts.knowledgeHint} action={texts.openKnowledge} onOpen={() => void navigate("/knowledge")}>
      <Figure value={counters.faqs} label={texts.faqs} />
      <Figure value={counters.documents} label={texts.documents} />
    </SummaryCard>
  );
}

/** Mails answered from FAQ templates in the last 30 days; opens "/faq-resolved". */
export function FaqResolvedSummaryCard() {
  const texts = useTexts(cardTexts);
  const navigate = useNavigate();
  const list = useApiQuery({
    queryKey: knowledgeKeys.faqResolved("all"),
    queryFn: (signal) => zeroOnFailure(getFAQResolvedEmails({ days: 30, limit: 100 }, signal), { total: 0, emails: [] }),
  });
  const rows = resolvedRows(list.data?.emails ?? [], "all");
  return (
    <SummaryCard icon={CheckCircle2} title={texts.faqTitle} hint={texts.faqHint} action={texts.openFaqResolved} onOpen={() => void navigate("/faq-resolved")}>
      <Figure value={list.data?.total ?? 0} label={texts.resolved} />
      <Figure value={rows.filter((row) => row.draftStatus === "draft").length} label={texts.drafts} />
    </SummaryCard>
  );
}

/** Website sources, crawled pages and their use in replies; opens "/website". */
export function WebsiteSummaryCard() {
  const texts = useTexts(cardTexts);
  const navigate = useNavigate();
  const stats = useApiQuery({ queryKey: knowledgeKeys.websiteStats, queryFn: (signal) => getWebsiteStats(signal) });
  const data = stats.data;
  return (
    <SummaryCard icon={Globe} title={texts.websiteTitle} hint={texts.websiteHint} action={texts.openWebsite} onOpen={() => void navigate("/website")} columns={3}>
      <Figure value={data?.totalPages ?? 0} label={texts.pages} />
      <Figure value={data?.totalUsage ?? 0} label={texts.usage} />
      <Figure value={data?.usageThisWeek ?? 0} label={texts.thisWeek} />
    </SummaryCard>
  );
}
