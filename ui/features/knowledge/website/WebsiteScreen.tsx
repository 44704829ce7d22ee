import * as Switch from "@radix-ui/react-switch";
import { ChevronDown, ChevronUp, Globe, Plus, RefreshCw, Trash2 } from "lucide-react";
import { useCallback, useEffect, useState, type FormEvent, type KeyboardEvent } from "react";
import { useNavigate } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { useLanguage, useTexts, type Texts } from "@/core/i18n";
import { addWebsiteSource, deleteWebsiteSource, getWebsiteSources, recrawlWebsite, toggleWebsiteEnabled, type WebsiteSource } from "../api";
import { knowledgeKeys } from "../queryKeys";
import { cardClass, EmptyState, goBack, iconButton, inputClass, LoadingLine, PageHeader, primaryButton, Section, secondaryButton } from "../ui";
import { CrawlDialog } from "./CrawlDialog";
import { sourceIsBusy, sourceToFollow } from "./crawlRules";
import { SourcePages } from "./SourcePages";
import { websiteTexts } from "./texts";
import { useArmedDelete } from "./useArmedDelete";
import { useCrawlProgress } from "./useCrawlProgress";

type WebsiteTexts = Texts<(typeof websiteTexts)["da"]>;

const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);

function statusText(status: string, texts: WebsiteTexts): string {
  switch (status) {
    case "pending": return texts.statusPending;
    case "crawling": return texts.statusCrawling;
    case "completed": return texts.statusCompleted;
    case "failed": return texts.statusFailed;
    case "stale": return texts.statusStale;
    default: return status;
  }
}

/** "/website": the company's websites, their crawls and whether the AI may use them. */
export function WebsiteScreen() {
  const texts = useTexts(websiteTexts);
  const { language } = useLanguage();
  const navigate = useNavigate();
  const [error, setError] = useState<string | null>(null);
  const [address, setAddress] = useState("");
  const [adding, setAdding] = useState(false);
  const [followed, setFollowed] = useState<string | null>(null);
  const [dismissed, setDismissed] = useState(false);
  const [showingPages, setShowingPages] = useState<ReadonlySet<string>>(new Set());
  const togglePages = (id: string, show?: boolean) =>
    setShowingPages((current) => {
      const next = new Set(current);
      if (show ?? !next.has(id)) next.add(id);
      else next.delete(id);
      return next;
    });
  const sources = useApiQuery({
    queryKey: knowledgeKeys.websiteSources,
    queryFn: (signal) => getWebsiteSources(signal),
    onError: (failure) => setError(messageOf(failure, texts.addWebsiteError)),
  });
  const list = sources.data ?? [];
  const { reload } = sources;

  // A crawl already running when the page opens is followed unless the user closed its dialog.
  const automatic = sourceToFollow(list, followed, dismissed);
  useEffect(() => {
    if (automatic !== null) setFollowed(automatic);
  }, [automatic]);

  const handleCompleted = useCallback(() => void reload(), [reload]);
  const handleFailed = useCallback((message: string) => {
    setError(message);
    setFollowed(null);
    void reload();
  }, [reload]);
  const poller = useCrawlProgress({ sourceId: followed, onCompleted: handleCompleted, onFailed: handleFailed });

  const follow = (id: string) => {
    setDismissed(false);
    setFollowed(id);
  };
  const closeDialog = () => {
    setFollowed(null);
    setDismissed(true);
  };

  const handleAdd = async (event: FormEvent) => {
    event.preventDefault();
    const url = address.trim();
    if (url === "" || adding) return;
    setAdding(true);
    setError(null);
    try {
      const source = await addWebsiteSource(url);
      setAddress("");
      follow(source.id);
      void reload();
    } catch (failure) {
      setError(messageOf(failure, texts.addWebsiteError));
    } finally {
      setAdding(false);
    }
  };
  const handleRecrawl = async (source: WebsiteSource) => {
    setError(null);
    try {
      await recrawlWebsite(source.id);
      follow(source.id);
      void reload();
    } catch (failure) {
      setError(messageOf(failure, texts.addWebsiteError));
    }
  };
  const handleEnabled = async (source: WebsiteSource, enabled: boolean) => {
    try {
      await toggleWebsiteEnabled(source.id, enabled);
      sources.setData((current) => current?.map((entry) => (entry.id === source.id ? { ...entry, enabled } : entry)));
    } catch (failure) {
      setError(messageOf(failure, texts.addWebsiteError));
    }
  };
  const armedDelete = useArmedDelete(
    useCallback((id: string) => {
      deleteWebsiteSource(id)
        .then(() => sources.setData((current) => current?.filter((entry) => entry.id !== id)))
        .catch((failure: unknown) => setError(messageOf(failure, texts.addWebsiteError)));
      // eslint-disable-next-line react-hooks/exhaustive-deps
    }, [texts.addWebsiteError]),
  );

  const followedSource = list.find((source) => source.id === followed);
  const progressHint = language === "da" ? "Klik for at se crawl-progress" : "Click to see crawl progress";

  return (
    <div className="h-full overflow-y-auto text-ink">
      <div className="mx-auto flex max-w-4xl flex-col gap-5 px-6 py-6">
        <PageHeader title={texts.pageTitle} subtitle={texts.pageSubtitle} backLabel={texts.back} onBack={() => goBack(navigate, "/dashboard")} />
        {error && <p role="alert" className="rounded-xl bg-red-50 p-3 text-sm text-red-800 dark:bg-red-500/10 dark:text-red-200">{error}</p>}

        <Section icon={Plus} title={texts.addWebsite} hint={texts.addWebsiteHint} labelledBy="website-add">
          <form className="flex flex-col gap-2 sm:flex-row" onSubmit={(event) => void handleAdd(event)}>
            <input type="text" inputMode="url" autoComplete="url" className={inputClass} value={address} placeholder={texts.addWebsitePlaceholder} aria-label={texts.addWebsite}
              onChange={(event) => setAddress(event.target.value)} />
            <button type="submit" className={`${primaryButton} shrink-0`} disabled={adding}>{adding ? "..." : texts.addWebsiteButton}</button>
          </form>
        </Section>

        <Section icon={Globe} title={texts.yourWebsites} hint={texts.pageSubtitle} labelledBy="website-list">
          {sources.loading && !sources.data ? <LoadingLine label={texts.loading} /> : list.length === 0 ? (
            <EmptyState icon={Globe} title={texts.noWebsitesDesc} />
          ) : (
            <ul className="flex flex-col gap-3" aria-label={texts.yourWebsites}>
              {list.map((source) => (
                <SourceCard key={source.id} source={source} texts={texts} progressHint={progressHint} armed={armedDelete.armed === source.id}
                  showingPages={showingPages.has(source.id)} onTogglePages={() => togglePages(source.id)}
                  onFollow={() => follow(source.id)} onRecrawl={() => void handleRecrawl(source)}
                  onEnabled={(enabled) => void handleEnabled(source, enabled)} onDelete={() => armedDelete.click(source.id)} />
              ))}
            </ul>
          )}
        </Section>
      </div>
      {followed !== null && (
        <CrawlDialog progress={poller.progress} domain={followedSource?.domain ?? ""} texts={texts} busyNotice={texts.crawlQueuedBusy}
          onClose={closeDialog} onViewPages={() => { togglePages(followed, true); closeDialog(); }} onTestSearch={closeDialog} />
      )}
    </div>
  );
}

interface SourceCardProps {
  source: WebsiteSource;
  texts: WebsiteTexts;
  progressHint: string;
  armed: boolean;
  showingPages: boolean;
  onTogglePages: () => void;
  onFollow: () => void;
  onRecrawl: () => void;
  onEnabled: (enabled: boolean) => void;
  onDelete: () => void;
}

function SourceCard({ source, texts, progressHint, armed, showingPages, onTogglePages, onFollow, onRecrawl, onEnabled, onDelete }: SourceCardProps) {
  const busy = sourceIsBusy(source);
  const handleKey = (event: KeyboardEvent) => {
    if (busy && event.target === event.currentTarget && (event.key === "Enter" || event.key === " ")) {
      event.preventDefault();
      onFollow();
    }
  };
  const statusTone = source.status === "completed" ? "text-emerald-600 dark:text-emerald-400" : source.status === "failed" ? "text-red-600 dark:text-red-400" : "text-ink-muted";
  return (
    <li data-source-id={source.id} role={busy ? "button" : undefined} tabIndex={busy ? 0 : undefined} onClick={busy ? onFollow : undefined} onKeyDown={handleKey}
      aria-label={source.domain}
      className={`${cardClass} flex flex-col gap-2 p-4 ${busy ? "cursor-pointer hover:shadow-md focus-visible:outline-2 focus-visible:outline-accent-500" : ""} ${source.enabled ? "" : "opacity-60"}`}>
      <div className="flex flex-wrap items-center gap-2">
        {busy && <span className="size-2 animate-pulse rounded-full bg-accent-500" aria-hidden="true" />}
        <span className="font-semibold">{source.domain}</span>
        <span className={`text-sm ${statusTone}`}>{statusText(source.status, texts)}</span>
        <div className="ml-auto flex items-center gap-1" onClick={(event) => event.stopPropagation()} onKeyDown={(event) => event.stopPropagation()}>
          <label className="mr-1 flex items-center gap-2 text-xs text-ink-muted">
            {source.enabled ? texts.disableWebsite : texts.enableWebsite}
            <Switch.Root checked={source.enabled} onCheckedChange={onEnabled} aria-label={source.enabled ? texts.disableWebsite : texts.enableWebsite}
              className="relative h-5 w-9 rounded-full bg-line transition-colors duration-150 data-[state=checked]:bg-accent-600 focus-visible:outline-2 focus-visible:outline-accent-500">
              <Switch.Thumb className="block size-4 translate-x-0.5 rounded-full bg-white shadow transition-transform duration-150 data-[state=checked]:translate-x-[1.125rem]" />
            </Switch.Root>
          </label>
          <button type="button" className={`${secondaryButton} px-2.5 py-1.5 text-xs`} onClick={onRecrawl}><RefreshCw className="size-3.5" aria-hidden="true" />{texts.recrawl}</button>
          <button type="button" onClick={onDelete} title={armed ? texts.deleteConfirm : texts.deleteWebsite} aria-label={armed ? texts.deleteArmed : texts.deleteWebsite}
            className={armed ? "rounded-lg bg-red-600 px-2.5 py-1.5 text-xs font-semibold text-white hover:bg-red-700" : iconButton}>
            {armed ? texts.deleteArmed : <Trash2 className="size-4" aria-hidden="true" />}
          </button>
        </div>
      </div>
      {busy && <p className="text-xs text-accent-600 dark:text-accent-300">{progressHint}</p>}
      <p className="truncate text-sm text-ink-muted">{source.url}</p>
      <p className="text-sm">{texts.pagesCrawled}: <strong>{source.pagesCrawled}</strong> · {texts.chunksCreated}: <strong>{source.totalChunks}</strong></p>
      {source.crawlError && <p className="text-sm text-red-600 dark:text-red-400">{texts.crawlError}: {source.crawlError}</p>}
      {source.pagesCrawled > 0 && (
        <div onClick={(event) => event.stopPropagation()} onKeyDown={(event) => event.stopPropagation()}>
          <button type="button" aria-expanded={showingPages} onClick={onTogglePages}
            className="inline-flex items-center gap-1 rounded text-sm font-medium text-accent-600 hover:text-accent-700 focus-visible:outline-2 focus-visible:outline-accent-500 dark:text-accent-300">
            {showingPages ? <ChevronUp className="size-4" aria-hidden="true" /> : <ChevronDown className="size-4" aria-hidden="true" />}
            {showingPages ? texts.hidePages : texts.showPages}
          </button>
          {showingPages && <div className="mt-2"><SourcePages sourceId={source.id} texts={texts} /></div>}
        </div>
      )}
    </li>
  );
}
