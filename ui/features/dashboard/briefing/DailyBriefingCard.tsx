import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { Briefcase, CheckCircle2, FileText, Inbox, Moon, RefreshCw, Settings, Sun } from "lucide-react";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { getUserProfile, localStore } from "@/core/session";
import { useAppMode } from "@/frame/appMode";
import { getDraft, getEmail } from "@/features/mail";
import { dismissBriefingItem, undoDismissBriefingItem } from "../api";
import { dashboardKeys } from "../queryKeys";
import { reviewEmailOf, type ReviewEntry } from "../review/reviewEntries";
import { WidgetError, WidgetFrame, WidgetPlaceholder } from "../widgets/WidgetFrame";
import { chooseSpotlight, dayPartForHour, firstNameOf, isDaytime, visibleFocusItems, waitingCount, type BriefingTarget } from "./briefingModel";
import type { PriorityItem } from "./briefingRecords";
import { BRIEFING_SETTINGS_KEY, defaultBriefingSettings, readBriefingSettings, type BriefingSettings } from "./briefingSettings";
import { BriefingSettingsDialog } from "./BriefingSettingsDialog";
import { FocusCard } from "./FocusCard";
import { SpotlightCard } from "./SpotlightCard";
import { briefingTexts } from "./texts";
import { useDailyBriefing } from "./useDailyBriefing";

export const HIDDEN_NOTICE_MS = 5000;

export interface DailyBriefingCardProps {
  /** Each rise above 0 reloads the briefing with a forced refresh. */
  refreshKey: number;
  onOpenEmail: (id: string) => void;
  onOpenDeal: (id: string) => void;
  /** The "Drafts" counter: review every ready draft. */
  onReviewReadyDrafts: () => void;
  /** Opens the review dialog for the given drafts. */
  onReviewDrafts: (entries: ReviewEntry[]) => void;
}

function briefingDateLabel(date: string, locale: string): string {
  const [year, month, day] = date.split("-").map(Number);
  const parsed = year && month && day ? new Date(year, month - 1, day) : new Date(date);
  if (Number.isNaN(parsed.getTime())) return date;
  return parsed.toLocaleDateString(locale, { weekday: "long", day: "numeric", month: "long" });
}

/** The user's day: greeting, three counters, today's focus and one card chosen by relevance. */
export function DailyBriefingCard({ refreshKey, onOpenEmail, onOpenDeal, onReviewReadyDrafts, onReviewDrafts }: DailyBriefingCardProps) {
  const texts = useTexts(briefingTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const { showCRM } = useAppMode();
  const navigate = useNavigate();
  const briefing = useDailyBriefing(refreshKey);
  const profile = useApiQuery({ queryKey: dashboardKeys.profile, queryFn: () => getUserProfile(), onError: (error) => console.warn("[Briefing] profile:", error) });
  const [settings, setSettings] = useState<BriefingSettings>(defaultBriefingSettings);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [hidden, setHidden] = useState<ReadonlySet<string>>(new Set());
  const [notice, setNotice] = useState<string | undefined>();
  const noticeTimer = useRef<number | undefined>(undefined);

  useEffect(() => {
    let active = true;
    void localStore.getItem(BRIEFING_SETTINGS_KEY).then(
      (stored) => active && setSettings(readBriefingSettings(stored)),
      (error: unknown) => console.warn("[Briefing] settings:", error),
    );
    return () => {
      active = false;
    };
  }, []);
  useEffect(() => () => window.clearTimeout(noticeTimer.current), []);

  const setHiddenFlag = (emailId: string, isHidden: boolean) =>
    setHidden((current) => {
      const next = new Set(current);
      if (isHidden) next.add(emailId);
      else next.delete(emailId);
      return next;
    });
  const dropNotice = () => {
    window.clearTimeout(noticeTimer.current);
    setNotice(undefined);
  };

  const handleHide = (emailId: string) => {
    setHiddenFlag(emailId, true);
    window.clearTimeout(noticeTimer.current);
    setNotice(emailId);
    noticeTimer.current = window.setTimeout(() => setNotice(undefined), HIDDEN_NOTICE_MS);
    dismissBriefingItem(emailId).catch((error: unknown) => {
      console.warn("[Briefing] dismiss failed:", error);
      setHiddenFlag(emailId, false);
      setNotice((current) => (current === emailId ? undefined : current));
    });
  };
  const handleUndo = (emailId: string) => {
    setHiddenFlag(emailId, false);
    dropNotice();
    undoDismissBriefingItem(emailId).catch((error: unknown) => console.warn("[Briefing] undo failed:", error));
  };

  const handleOpen = (target: BriefingTarget) => {
    if (target.kind === "email") onOpenEmail(target.id);
    else if (target.kind === "deal") onOpenDeal(target.id);
    else navigate("/deals");
  };

  const openDraft = async (draftId: string, emailId: string | undefined) => {
    try {
      const draft = await getDraft(draftId);
      if (!draft) throw new Error("draft not found");
      const email = await getEmail(emailId ?? draft.incoming_email_id);
      if (!email) throw new Error("e-mail not found");
      onReviewDrafts([{ email_id: email.id, email: reviewEmailOf(email), draft_id: draft.id, draft_text: draft.text, action: "review" }]);
    } catch (error) {
      console.warn("[Briefing] could not open the draft:", error);
      navigate(`/inbox?draft=${encodeURIComponent(draftId)}`);
    }
  };

  // Unknown action types still lead somewhere when the item names an e-mail or a deal.
  const handleItemAction = ({ action }: PriorityItem) => {
    if (action.type === "view_draft") {
      if (action.draft_id) void openDraft(action.draft_id, action.email_id);
    } else if (action.type === "view_task") navigate("/tasks?filter=action_required");
    else if (action.type === "view_deal") {
      if (action.deal_id && showCRM) onOpenDeal(action.deal_id);
    } else if (action.email_id) onOpenEmail(action.email_id);
    else if (action.type !== "reply" && action.deal_id && showCRM) onOpenDeal(action.deal_id);
  };

  const handleSaveSettings = (next: BriefingSettings) => {
    setSettings(next);
    setSettingsOpen(false);
    void localStore.setItem(BRIEFING_SETTINGS_KEY, JSON.stringify(next)).catch((error: unknown) => console.warn("[Briefing] settings not stored:", error));
    void briefing.refresh();
  };

  const hour = new Date().getHours();
  const firstName = firstNameOf(profile.data);
  const greeting = `${texts[dayPartForHour(hour)]}${firstName ? `, ${firstName}` : ""}!`;
  const data = briefing.data;

  let body;
  if (!data && briefing.error) {
    body = <WidgetError message={texts.failed} retryLabel={texts.tryAgain} onRetry={() => void briefing.reload()} />;
  } else if (!data) {
    body = <WidgetPlaceholder label={texts.todaysFocus} rows={3} />;
  } else {
    const items = visibleFocusItems(data.priority_items, showCRM, hidden);
    const spotlight = chooseSpotlight(data, settings, showCRM, hidden);
    const counter = "dashboard-counter flex flex-1 items-center gap-3 rounded-xl border border-line px-4 py-3 text-left focus-visible:outline-2 focus-visible:outline-accent-500";
    body = (
      <>
        <div className="dashboard-counters">
          <button type="button" className={counter} onClick={() => navigate("/inbox")}>
            <Inbox className="size-5 text-accent-500" aria-hidden="true" />
            <span><span className="block font-display text-2xl font-semibold" data-counter="waiting">{waitingCount(data, settings)}</span><span className="text-xs text-ink-muted">{texts.waiting}</span></span>
          </button>
          <button type="button" className={counter} onClick={onReviewReadyDrafts}>
            <FileText className="size-5 text-emerald-500" aria-hidden="true" />
            <span><span className="block font-display text-2xl font-semibold" data-counter="drafts">{data.stats.drafts_ready}</span><span className="text-xs text-ink-muted">{texts.drafts}</span></span>
          </button>
          {showCRM && (
            <button type="button" className={counter} onClick={() => navigate("/deals")}>
              <Briefcase className="size-5 text-amber-500" aria-hidden="true" />
              <span><span className="block font-display text-2xl font-semibold" data-counter="deals">{data.stats.active_deals}</span><span className="text-xs text-ink-muted">{texts.deals}</span></span>
            </button>
          )}
        </div>
        {(items.length > 0 || spotlight) ? (
          <div className="dashboard-cards">
            {items.length > 0 && <FocusCard items={items} limit={settings.priorityItemsCount} texts={texts} onAction={handleItemAction} onHide={handleHide} />}
            {spotlight && <SpotlightCard spotlight={spotlight} briefing={data} showCRM={showCRM} locale={locale} texts={texts} onOpen={handleOpen} onHide={handleHide} />}
          </div>
        ) : (
          <div className="mt-4 flex flex-col items-center gap-2 rounded-xl border border-dashed border-line py-6 text-center">
            <CheckCircle2 className="size-7 text-emerald-500" aria-hidden="true" />
            <p className="font-semibold">{texts.allUnderControl}</p>
            <p className="text-sm text-ink-muted">{texts.noPressingTasks}</p>
            <button type="button" onClick={() => navigate("/inbox")} className="mt-1 text-sm font-medium text-accent-600 hover:underline dark:text-accent-300">{texts.viewOverview}</button>
          </div>
        )}
      </>
    );
  }

  const DayIcon = isDaytime(hour) ? Sun : Moon;
  return (
    <WidgetFrame label={texts.title} className="dashboard-glow">
      <div className="mb-4 flex items-start gap-3">
        <DayIcon className={`mt-1 size-6 ${isDaytime(hour) ? "text-amber-500" : "text-accent-500"}`} aria-hidden="true" />
        <div className="min-w-0 flex-1">
          <h2 className="font-display text-xl font-semibold">{greeting}</h2>
          {data && <p className="dashboard-date text-sm text-ink-muted">{briefingDateLabel(data.briefing_date, locale)}</p>}
        </div>
        <button type="button" title={texts.refresh} aria-label={texts.refresh} onClick={() => void briefing.refresh()}
          className="rounded-lg p-1.5 text-ink-muted hover:bg-surface-muted hover:text-ink">
          <RefreshCw className={`size-4 ${briefing.loading && data ? "animate-spin" : ""}`} aria-hidden="true" />
        </button>
        <button type="button" title={texts.configure} aria-label={texts.configure} onClick={() => setSettingsOpen(true)}
          className="rounded-lg p-1.5 text-ink-muted hover:bg-surface-muted hover:text-ink">
          <Settings className="size-4" aria-hidden="true" />
        </button>
      </div>
      {body}
      {notice && (
        <div role="status" className="mt-3 flex items-center justify-between rounded-lg bg-ink px-3 py-2 text-sm text-surface">
          <span>{texts.hiddenNotice}</span>
          <button type="button" onClick={() => handleUndo(notice)} className="font-semibold text-accent-300 hover:underline">{texts.undo}</button>
        </div>
      )}
      <BriefingSettingsDialog open={settingsOpen} settings={settings} onOpenChange={setSettingsOpen} onSave={handleSaveSettings} />
    </WidgetFrame>
  );
}
