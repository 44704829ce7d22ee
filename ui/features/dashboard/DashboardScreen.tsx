import { useCallback, useEffect, useState, type ReactNode } from "react";
import { useNavigate } from "react-router-dom";
import { LayoutGrid, MessageCircle } from "lucide-react";
import { useQueryClient } from "@/core/data";
import { useTexts } from "@/core/i18n";
import { useGlobalRefresh } from "@/frame/globalRefresh";
import { getDrafts, getEmail } from "@/features/mail";
import { SyncSummaryCard } from "@/features/account";
import { DealActivityWidget, dealKeys } from "@/features/deals";
import { FaqResolvedSummaryCard, KnowledgeSummaryCard, WebsiteSummaryCard } from "@/features/knowledge";
import { DailyBriefingCard } from "./briefing/DailyBriefingCard";
import { CalendarBookingCard } from "./cards/CalendarBookingCard";
import { ContactSupportDialog } from "./cards/ContactSupportDialog";
import { NewsCard } from "./cards/NewsCard";
import { dashboardKeys } from "./queryKeys";
import { DRAFT_SENT_EVENT } from "./replyAssistant/useReplyAssistant";
import { ReplyAssistantWidget } from "./replyAssistant/ReplyAssistantWidget";
import { DraftReview } from "./review/DraftReview";
import { loadReadyDraftEntries, type ReviewEntry } from "./review/reviewEntries";
import { dashboardTexts } from "./texts";
import { CustomizeDashboardDialog } from "./widgets/CustomizeDashboardDialog";
import { useWidgetPreferences } from "./widgets/useWidgetPreferences";
import { WidgetBoundary } from "./widgets/WidgetBoundary";
import { defaultWidgetIds, shownWidgetIds, type WidgetId } from "./widgets/widgetPreferences";
import "./dashboard.css";

interface ReviewState {
  entries: ReviewEntry[];
  loading: boolean;
}

/** The start screen: the user's day, in the widgets and order they chose. */
export function DashboardScreen() {
  const texts = useTexts(dashboardTexts);
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const preferences = useWidgetPreferences();
  const [refreshKey, setRefreshKey] = useState(0);
  const [customizeOpen, setCustomizeOpen] = useState(false);
  const [supportOpen, setSupportOpen] = useState(false);
  const [review, setReview] = useState<ReviewState | undefined>();

  const bumpBriefing = useCallback(() => setRefreshKey((key) => key + 1), []);
  useGlobalRefresh(() => {
    bumpBriefing();
    void queryClient.invalidateQueries({ queryKey: dashboardKeys.morningReady });
    void queryClient.invalidateQueries({ queryKey: dashboardKeys.calendarStats });
    void queryClient.invalidateQueries({ queryKey: dealKeys.activityFeed });
  });
  useEffect(() => {
    const handleSent = () => void queryClient.invalidateQueries({ queryKey: dashboardKeys.briefing });
    window.addEventListener(DRAFT_SENT_EVENT, handleSent);
    return () => window.removeEventListener(DRAFT_SENT_EVENT, handleSent);
  }, [queryClient]);

  const openEmail = useCallback((id: string) => navigate(`/inbox/${encodeURIComponent(id)}`), [navigate]);
  const openDeal = useCallback((id: string) => navigate(`/deals?id=${encodeURIComponent(id)}`), [navigate]);

  const reviewReadyDrafts = async () => {
    setReview({ entries: [], loading: true });
    try {
      const entries = await loadReadyDraftEntries({ getDrafts: () => getDrafts(), getEmail: (id) => getEmail(id) });
      setReview(entries.length > 0 ? { entries, loading: false } : undefined);
    } catch (error) {
      console.warn("[Dashboard] ready drafts:", error);
      setReview(undefined);
    }
  };

  const widgetViews: Record<WidgetId, (() => ReactNode) | undefined> = {
    "daily-briefing": () => (
      <DailyBriefingCard refreshKey={refreshKey} onOpenEmail={openEmail} onOpenDeal={openDeal}
        onReviewReadyDrafts={() => void reviewReadyDrafts()} onReviewDrafts={(entries) => setReview({ entries, loading: false })} />
    ),
    "reply-assistant": () => <ReplyAssistantWidget onOpenEmail={openEmail} onHandled={bumpBriefing} />,
    "calendar-booking": () => <CalendarBookingCard />,
    "faq-resolved": () => (
      <div className="dashboard-summary-cards">
        {([["knowledge", KnowledgeSummaryCard], ["faq", FaqResolvedSummaryCard], ["website", WebsiteSummaryCard]] as const).map(([key, Card]) => (
          <WidgetBoundary key={key} label={key} failedText={texts.widgetFailed} retryLabel={texts.tryAgain}><Card /></WidgetBoundary>
        ))}
      </div>
    ),
    "website-tool": undefined,
    "deal-activity": () => <DealActivityWidget onOpenDeal={openDeal} />,
  };

  return (
    <div className="dashboard-screen relative min-h-full bg-surface-muted">
      <div className="mx-auto flex max-w-5xl flex-col gap-5 px-6 py-8">
        <header className="flex flex-wrap items-start justify-between gap-4">
          <div>
            <h1 className="font-display text-2xl font-semibold text-ink">{texts.title}</h1>
            <p className="text-sm text-ink-muted">{texts.subtitle}</p>
          </div>
          <button type="button" onClick={() => setCustomizeOpen(true)} disabled={!preferences.widgets}
            className="flex items-center gap-2 rounded-lg border border-line bg-surface px-3 py-2 text-sm font-medium text-ink hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500">
            <LayoutGrid className="size-4" aria-hidden="true" />
            {texts.customize}
          </button>
        </header>
        <SyncSummaryCard />
        {preferences.widgets &&
          shownWidgetIds(preferences.widgets, defaultWidgetIds).map((id) => {
            const view = widgetViews[id];
            return view ? (
              <div key={id} data-widget={id} className="dashboard-widget">
                <WidgetBoundary label={id} failedText={texts.widgetFailed} retryLabel={texts.tryAgain}>{view()}</WidgetBoundary>
              </div>
            ) : null;
          })}
        <NewsCard />
      </div>
      <button type="button" title={texts.contactSupport} aria-label={texts.contactSupport} onClick={() => setSupportOpen(true)}
        className="dashboard-fab flex size-12 items-center justify-center rounded-full bg-accent-600 text-white shadow-lg hover:bg-accent-700 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500">
        <MessageCircle className="size-5" aria-hidden="true" />
      </button>
      {preferences.widgets && (
        <CustomizeDashboardDialog open={customizeOpen} widgets={preferences.widgets} defaults={preferences.defaults} onOpenChange={setCustomizeOpen}
          onSave={(next) => {
            preferences.save(next);
            setCustomizeOpen(false);
          }} />
      )}
      <ContactSupportDialog open={supportOpen} onOpenChange={setSupportOpen} />
      <DraftReview open={review !== undefined} entries={review?.entries ?? []} loading={review?.loading}
        onClose={() => setReview(undefined)}
        onComplete={() => {
          setReview(undefined);
          bumpBriefing();
        }} />
    </div>
  );
}
