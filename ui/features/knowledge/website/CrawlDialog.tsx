import { AlertCircle, Check, CircleDashed, Globe, Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import type { Texts } from "@/core/i18n";
import type { CrawlProgress } from "../api";
import { KnowledgeDialog, pillClass, primaryButton, secondaryButton } from "../ui";
import { completedFigures, crawlIsWorking, crawlStepStates, QUEUED_NOTICE_AFTER_MS, type CrawlStepState } from "./crawlRules";
import type { websiteTexts } from "./texts";

type WebsiteTexts = Texts<(typeof websiteTexts)["da"]>;

const RECENT_PAGES_SHOWN = 8;

function phaseText(phase: string, texts: WebsiteTexts): string {
  switch (phase) {
    case "discovering": return texts.crawlPhaseDiscovering;
    case "crawling": return texts.crawlPhaseCrawling;
    case "processing": return texts.crawlPhaseProcessing;
    case "embedding": return texts.crawlPhaseEmbedding;
    case "completed": return texts.crawlPhaseCompleted;
    case "failed": return texts.crawlPhaseFailed;
    default: return texts.crawlPhaseQueued;
  }
}

/** True from the 15th second a crawl has stayed queued. */
function useQueuedTooLong(phase: string): boolean {
  const [since, setSince] = useState<number | null>(null);
  const [now, setNow] = useState(() => Date.now());
  const queued = phase === "queued";
  useEffect(() => {
    if (!queued) {
      setSince(null);
      return;
    }
    const start = Date.now();
    setSince(start);
    setNow(start);
    const timer = window.setInterval(() => setNow(Date.now()), 1000);
    return () => window.clearInterval(timer);
  }, [queued]);
  return queued && since !== null && now - since >= QUEUED_NOTICE_AFTER_MS;
}

function Step({ state, label, detail }: { state: CrawlStepState; label: string; detail?: string }) {
  const tone = state === "complete" ? "text-emerald-600 dark:text-emerald-400" : state === "active" ? "text-accent-600 dark:text-accent-300" : state === "error" ? "text-red-600 dark:text-red-400" : "text-ink-muted";
  const Icon = state === "complete" ? Check : state === "active" ? Loader2 : state === "error" ? AlertCircle : CircleDashed;
  return (
    <li data-step-state={state} className="flex items-center gap-3 text-sm">
      <Icon className={`size-4 shrink-0 ${tone} ${state === "active" ? "animate-spin" : ""}`} aria-hidden="true" />
      <span className={state === "pending" ? "text-ink-muted" : "font-medium"}>{label}</span>
      {detail && <span className="ml-auto text-xs text-ink-muted">{detail}</span>}
    </li>
  );
}

interface CrawlDialogProps {
  progress: CrawlProgress | null;
  domain: string;
  texts: WebsiteTexts;
  busyNotice: string;
  onClose: () => void;
  onViewPages: () => void;
  onTestSearch: () => void;
}

export function CrawlDialog({ progress, domain, texts, busyNotice, onClose, onViewPages, onTestSearch }: CrawlDialogProps) {
  const phase = progress?.phase || "queued";
  const states = crawlStepStates(phase);
  const queuedTooLong = useQueuedTooLong(phase);
  const ended = phase === "completed" || phase === "failed";
  const pages = progress?.pagesCrawled ?? 0;
  const estimated = progress?.estimatedTotal ?? 0;
  const chunks = progress?.chunksCreated ?? 0;
  return (
    <KnowledgeDialog open title={texts.crawlDialogTitle} description={progress?.domain ?? domain} onOpenChange={(open) => !open && onClose()} closeLabel={texts.crawlClose} wide>
      <div className="flex items-center gap-2">
        <Globe className="size-4 text-ink-muted" aria-hidden="true" />
        <span data-crawl-phase={phase} className={`${pillClass} ${phase === "failed" ? "bg-red-100 text-red-800 dark:bg-red-500/15 dark:text-red-200" : phase === "completed" ? "bg-emerald-100 text-emerald-800 dark:bg-emerald-500/15 dark:text-emerald-200" : "bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-200"}`}>
          {phaseText(phase, texts)}
        </span>
      </div>
      {!ended && <p className="mt-2 text-xs text-ink-muted">{texts.crawlCanClose}</p>}
      {queuedTooLong && <p role="status" className="mt-3 rounded-xl bg-amber-50 p-3 text-sm text-amber-900 dark:bg-amber-500/10 dark:text-amber-200">{busyNotice}</p>}
      <ol className="mt-4 flex flex-col gap-2.5">
        <Step state={states[0]!} label={texts.crawlConnecting} detail={progress?.domain ?? domain} />
        <Step state={states[1]!} label={texts.crawlDiscoveringStructure} detail={estimated > 0 ? `${estimated} ${texts.crawlPagesFound}` : undefined} />
        <Step state={states[2]!} label={texts.crawlCrawlingPages}
          detail={estimated > 0 ? `${pages} ${texts.crawlPagesOf.replace("{total}", String(estimated))}` : `${pages} ${texts.crawlPagesFound}`} />
        <Step state={states[3]!} label={texts.crawlProcessingContent} detail={chunks > 0 ? `${chunks} ${texts.crawlChunksCreated}` : undefined} />
      </ol>
      {progress && crawlIsWorking(phase) && (
        <div className="mt-4 flex flex-col gap-3">
          <div className="h-1.5 overflow-hidden rounded-full bg-surface-muted" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.min(100, progress.progressPercent)}>
            <div className="h-full rounded-full bg-accent-500 transition-[width] duration-150" style={{ width: `${Math.min(100, progress.progressPercent)}%` }} />
          </div>
          {progress.recentPages.length > 0 && (
            <div>
              <p className="mb-1 text-xs font-semibold text-ink-muted">{texts.crawlRecent}</p>
              <ul className="flex flex-col gap-1 text-sm">
                {progress.recentPages.slice(0, RECENT_PAGES_SHOWN).map((page, index) => (
                  <li key={`${index}-${page.url}`} className="flex items-center gap-2">
                    {page.category && <span className={`${pillClass} bg-surface-muted text-ink-muted`}>{page.category}</span>}
                    <span className="min-w-0 flex-1 truncate">{page.title ?? page.url}</span>
                    {page.chunks > 0 && <span className="text-xs text-emerald-600 dark:text-emerald-400">✓ {page.chunks}</span>}
                  </li>
                ))}
              </ul>
            </div>
          )}
          {progress.categoriesFound.length > 0 && (
            <div className="flex flex-wrap gap-1">
              {progress.categoriesFound.map(([name, count]) => <span key={name} className={`${pillClass} bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-200`}>{name}: {count}</span>)}
            </div>
          )}
        </div>
      )}
      {progress && phase === "completed" && <CompletedFigures progress={progress} texts={texts} onClose={onClose} onViewPages={onViewPages} onTestSearch={onTestSearch} />}
      {phase === "failed" && (
        <div className="mt-4">
          <p role="alert" className="rounded-xl bg-red-50 p-3 text-sm text-red-800 dark:bg-red-500/10 dark:text-red-200">{progress?.error ?? texts.crawlPhaseFailed}</p>
          <div className="mt-4 flex justify-end"><button type="button" className={secondaryButton} onClick={onClose}>{texts.crawlTryAgain}</button></div>
        </div>
      )}
    </KnowledgeDialog>
  );
}

function CompletedFigures({ progress, texts, onClose, onViewPages, onTestSearch }: { progress: CrawlProgress; texts: WebsiteTexts; onClose: () => void; onViewPages: () => void; onTestSearch: () => void }) {
  const figures = completedFigures(progress);
  const shown: [string, number][] = [[texts.crawlCompletePagesLabel, figures.pages], [texts.crawlCompleteChunksLabel, figures.chunks]];
  if (figures.categories > 0) shown.push([texts.crawlCompleteCategoriesLabel, figures.categories]);
  return (
    <div className="mt-5">
      <dl className="grid grid-cols-3 gap-2 text-center">
        {shown.map(([label, value]) => (
          <div key={label} className="rounded-xl bg-surface-muted p-3"><dt className="text-xs text-ink-muted">{label}</dt><dd className="font-display text-xl font-semibold">{value}</dd></div>
        ))}
      </dl>
      <div className="mt-4 flex flex-wrap justify-end gap-2">
        <button type="button" className={secondaryButton} onClick={onClose}>{texts.crawlClose}</button>
        <button type="button" className={secondaryButton} onClick={onViewPages}>{texts.crawlViewPages}</button>
        <button type="button" className={primaryButton} onClick={onTestSearch} autoFocus>{texts.crawlTestSearch}</button>
      </div>
    </div>
  );
}
