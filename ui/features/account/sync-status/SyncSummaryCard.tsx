import { useEffect, useRef, useState } from "react";
import { Building2, CircleCheck, Mail, PenLine, SquareCheck, Users, Handshake, X, type LucideIcon } from "lucide-react";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { replacePage } from "@/core/session/pageNavigation";
import { withQuery } from "@/core/api";
import { industryLine, summaryCardShown, summaryTiles, syncOutcome, type SummaryTile } from "./syncStatusModel";
import { syncStatusTexts } from "./texts";
import { useSyncWidget } from "./useSyncWidget";

export const CARD_FADE_IN_MS = 50;
export const CARD_FADE_OUT_MS = 300;

interface SyncSummaryCardProps {
  /** The industry's name from the catalogue; the key itself when not given or unknown. */
  industryName?: (key: string) => string;
  /** "Change" hands the industry to the dashboard's industry selector. */
  onChangeIndustry?: (industry: string) => void;
  /** The card was dismissed. */
  onDismissed?: () => void;
}

const tileIcons: Record<SummaryTile["key"], LucideIcon> = {
  emails: Mail,
  customers: Users,
  deals: Handshake,
  tasks: SquareCheck,
};

/** What the first mailbox sync created, shown on the dashboard until dismissed. */
export function SyncSummaryCard({ industryName = (key) => key, onChangeIndustry, onDismissed }: SyncSummaryCardProps) {
  const texts = useTexts(syncStatusTexts);
  const { language } = useLanguage();
  const widget = useSyncWidget();
  const [visible, setVisible] = useState(false);
  const [leaving, setLeaving] = useState(false);
  const shown = summaryCardShown(widget.latestSync, widget.hidden);

  useEffect(() => {
    if (!shown) return;
    const timer = window.setTimeout(() => setVisible(true), CARD_FADE_IN_MS);
    return () => window.clearTimeout(timer);
  }, [shown]);

  const finishRef = useRef(async () => {});
  finishRef.current = async () => {
    await widget.hide();
    onDismissed?.();
  };
  useEffect(() => {
    if (!leaving) return;
    const timer = window.setTimeout(() => void finishRef.current(), CARD_FADE_OUT_MS);
    return () => window.clearTimeout(timer);
  }, [leaving]);

  if (!summaryCardShown(widget.latestSync, widget.hidden)) return null;
  const sync = widget.latestSync;
  const outcome = syncOutcome(sync);
  const title = outcome === "styleCreated" ? texts.allSet : outcome === "tooFewEmails" ? texts.setupComplete : texts.syncCompleteTitle;
  const tileLabels = {
    emails: texts.emailsCreated,
    customers: texts.customersCreated,
    deals: texts.dealsCreated,
    tasks: texts.tasksLogged,
  };
  const industry = industryLine(sync);
  const completedAt = sync.sync_completed_at ? Date.parse(sync.sync_completed_at) : Number.NaN;
  const dismiss = () => setLeaving(true);

  return (
    <section
      data-testid="sync-summary-card"
      aria-label={title}
      className={`relative rounded-2xl border border-line bg-surface p-6 text-ink shadow-sm transition-opacity ${
        leaving ? "opacity-0 duration-300" : visible ? "opacity-100 duration-200" : "opacity-0"
      }`}
    >
      <button
        type="button"
        aria-label={texts.dismiss}
        title={texts.dismiss}
        onClick={dismiss}
        className="absolute top-4 right-4 rounded-md p-1 text-ink-muted hover:bg-surface-muted hover:text-ink"
      >
        <X size={16} aria-hidden />
      </button>
      <div className="flex items-center gap-3">
        <span className="rounded-full bg-emerald-100 p-2 text-emerald-600 dark:bg-emerald-500/20 dark:text-emerald-300">
          <CircleCheck size={22} aria-hidden />
        </span>
        <div>
          <h2 className="font-display text-xl font-semibold">{title}</h2>
          <p className="text-sm text-ink-muted">{outcome === "tooFewEmails" ? texts.needMoreData : texts.hereIsWhatWasCreated}</p>
        </div>
      </div>

      <div className="mt-5 grid grid-cols-2 gap-3 sm:grid-cols-4">
        {summaryTiles(sync).map((tile) => {
          const Icon = tileIcons[tile.key];
          return (
            <div key={tile.key} data-testid={`tile-${tile.key}`} className="rounded-xl bg-surface-muted p-3">
              <Icon size={16} className="text-accent-500" aria-hidden />
              <p className="mt-2 text-2xl font-semibold">
                {tile.value}
                {tile.total !== null && (
                  <span className="ml-1.5 text-xs font-normal text-ink-muted">
                    ({tile.total} {texts.total})
                  </span>
                )}
              </p>
              <p className="text-xs text-ink-muted">{tileLabels[tile.key]}</p>
            </div>
          );
        })}
      </div>

      <div className="mt-4 grid gap-3 sm:grid-cols-2">
        <div className="flex items-center gap-3 rounded-xl border border-line p-3">
          <Building2 size={18} className="shrink-0 text-ink-muted" aria-hidden />
          <div className="min-w-0 flex-1 text-sm">
            <p className="text-xs text-ink-muted">{texts.industry}</p>
            <p className="truncate">
              {industry.kind === "unknown"
                ? texts.couldNotBeDetermined
                : industry.kind === "newIndustry"
                  ? `${texts.newIndustryDetected}: ${industryName(industry.industry)}`
                  : `${texts.autoDetected} – ${industryName(industry.industry)}`}
            </p>
          </div>
          {industry.kind !== "unknown" && onChangeIndustry && (
            <button type="button" onClick={() => onChangeIndustry(industry.industry)} className="text-sm text-accent-600 hover:underline dark:text-accent-300">
              {texts.change}
            </button>
          )}
        </div>
        <div className="flex items-center gap-3 rounded-xl border border-line p-3">
          <PenLine size={18} className="shrink-0 text-ink-muted" aria-hidden />
          <div className="min-w-0 flex-1 text-sm">
            <p className="text-xs text-ink-muted">{texts.writingStyle}</p>
            <p className="truncate">{outcome === "styleCreated" ? texts.autoGenerated : texts.notEnoughSentEmails}</p>
          </div>
          {outcome === "styleCreated" && sync.tone_profile_id && (
            <button
              type="button"
              onClick={() => replacePage(withQuery("/profile", { tab: "writing-style", id: sync.tone_profile_id }))}
              className="text-sm text-accent-600 hover:underline dark:text-accent-300"
            >
              {texts.viewWritingStyle}
            </button>
          )}
        </div>
      </div>

      <footer className="mt-5 flex items-center justify-between gap-3 text-xs text-ink-muted">
        <p>
          {texts.synced}
          {!Number.isNaN(completedAt) &&
            ` ${new Intl.DateTimeFormat(localeForLanguage(language), {
              day: "numeric",
              month: "short",
              hour: "2-digit",
              minute: "2-digit",
            }).format(completedAt)}`}
          {sync.integration_email && (
            <>
              {` ${texts.via} `}
              <strong className="font-semibold text-ink">{sync.integration_email}</strong>
            </>
          )}
        </p>
        <button type="button" onClick={dismiss} className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-medium text-white hover:bg-accent-700">
          {texts.gotIt}
        </button>
      </footer>
    </section>
  );
}
