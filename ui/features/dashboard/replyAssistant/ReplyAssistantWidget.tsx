import { useState } from "react";
import { useNavigate } from "react-router-dom";
import { CheckCircle2, FileText, Loader2, MessageSquareReply, Settings, Sparkles } from "lucide-react";
import { fillPlaceholders, useLanguage, useTexts } from "@/core/i18n";
import { useToast } from "@/frame/toast";
import { DraftReview } from "../review/DraftReview";
import { WidgetError, WidgetFrame, WidgetPlaceholder } from "../widgets/WidgetFrame";
import { ReplyAssistantSettingsDialog } from "./ReplyAssistantSettingsDialog";
import { replyAssistantTexts } from "./texts";
import { useReplyAssistant } from "./useReplyAssistant";
import { visibleGroupCount } from "./waitingModel";
import { WaitingConversation } from "./WaitingConversation";

export interface ReplyAssistantWidgetProps {
  onOpenEmail: (id: string) => void;
  /** Reviewed drafts were marked handled; the briefing refreshes. */
  onHandled: () => void;
}

/** Conversations waiting for the user's reply, with drafts written for the chosen ones in one go. */
export function ReplyAssistantWidget({ onOpenEmail, onHandled }: ReplyAssistantWidgetProps) {
  const texts = useTexts(replyAssistantTexts);
  const { language } = useLanguage();
  const toast = useToast();
  const navigate = useNavigate();
  const assistant = useReplyAssistant(onHandled);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const { query, groups, choices, progress } = assistant;

  const settingsButton = (
    <button type="button" title={texts.settings} aria-label={texts.settings} onClick={() => setSettingsOpen(true)}
      className="rounded-lg p-1.5 text-ink-muted hover:bg-surface-muted hover:text-ink">
      <Settings className="size-4" aria-hidden="true" />
    </button>
  );
  const dialogs = (
    <>
      <ReplyAssistantSettingsDialog open={settingsOpen} onOpenChange={setSettingsOpen} onSaved={() => void query.reload()} />
      <DraftReview open={assistant.review !== undefined} entries={assistant.review?.entries ?? []} loading={assistant.review?.loading}
        onClose={() => void assistant.finishReview()} onComplete={() => void assistant.finishReview()} />
    </>
  );
  const header = (subtitle: string) => (
    <div className="mb-4 flex items-start gap-3">
      <MessageSquareReply className="mt-0.5 size-5 text-accent-500" aria-hidden="true" />
      <div className="min-w-0 flex-1">
        <h2 className="font-display text-lg font-semibold">{texts.title}</h2>
        <p className="text-sm text-ink-muted">{subtitle}</p>
      </div>
      {settingsButton}
    </div>
  );

  if (!query.data && query.error) {
    const message = query.error instanceof Error && query.error.message ? query.error.message : texts.loadFailed;
    return (
      <WidgetFrame label={texts.title}>
        {header(texts.subtitle)}
        <WidgetError message={message} retryLabel={texts.tryAgain} onRetry={() => void query.reload()} />
        {dialogs}
      </WidgetFrame>
    );
  }
  if (!query.data) {
    return (
      <WidgetFrame label={texts.title}>
        {header(texts.subtitle)}
        <WidgetPlaceholder label={texts.title} rows={2} />
      </WidgetFrame>
    );
  }

  if (!assistant.settingsEnabled || groups.length === 0) {
    const handledCount = assistant.handledCount;
    return (
      <WidgetFrame label={texts.title}>
        {header(texts.subtitle)}
        <div className="flex items-center gap-3 rounded-xl bg-emerald-50 px-4 py-3 text-emerald-800 dark:bg-emerald-500/10 dark:text-emerald-200">
          <CheckCircle2 className="size-5 shrink-0" aria-hidden="true" />
          <div>
            <p className="font-semibold">{texts.allCaughtUp}</p>
            <p className="text-sm">{handledCount > 0 ? fillPlaceholders(texts.handledToday, { count: handledCount }) : texts.nothingWaiting}</p>
          </div>
        </div>
        {dialogs}
      </WidgetFrame>
    );
  }

  const readyGroups = groups.filter((group) => group.ready);
  const waitingGroups = groups.length - readyGroups.length;
  const shown = groups.slice(0, visibleGroupCount(groups.length, assistant.showAll));
  const chosenCount = choices.size;

  const handleGenerate = async () => {
    const succeeded = await assistant.generate();
    if (!succeeded) toast.error(texts.generationFailed);
  };

  return (
    <WidgetFrame label={texts.title}>
      {header(`${groups.length} ${groups.length === 1 ? texts.conversationWaiting : texts.conversationsWaiting}`)}
      <div className="mb-3 flex items-center gap-2 text-xs">
        <span className="rounded-full bg-amber-100 px-2.5 py-1 font-medium text-amber-800 dark:bg-amber-500/15 dark:text-amber-200">{waitingGroups} {texts.waiting}</span>
        <span className="rounded-full bg-emerald-100 px-2.5 py-1 font-medium text-emerald-800 dark:bg-emerald-500/15 dark:text-emerald-200">{readyGroups.length} {texts.ready}</span>
        {groups.length > 5 && (
          <button type="button" onClick={() => assistant.setShowAll(!assistant.showAll)} className="ml-auto font-medium text-accent-600 hover:underline dark:text-accent-300">
            {assistant.showAll ? texts.hide : texts.showAll}
          </button>
        )}
      </div>
      {readyGroups.length > 0 && (
        <button type="button" onClick={() => void assistant.reviewReady()}
          className="mb-3 flex w-full items-center gap-3 rounded-xl border border-emerald-300 bg-emerald-50 px-4 py-3 text-left hover:bg-emerald-100 dark:border-emerald-500/40 dark:bg-emerald-500/10 dark:hover:bg-emerald-500/20">
          <FileText className="size-5 text-emerald-600" aria-hidden="true" />
          <span>
            <span className="block text-sm font-semibold">{readyGroups.length} {readyGroups.length === 1 ? texts.draft : texts.draftsWord} {texts.readyForReview}</span>
            <span className="block text-xs text-ink-muted">{texts.clickToReview}</span>
          </span>
        </button>
      )}
      <ul className="flex flex-col gap-2">
        {shown.map((group) => (
          <WaitingConversation key={group.key} group={group} language={language} chosen={choices.get(group.latest.id)} texts={texts}
            onChoose={assistant.choose} onHandled={(id) => void assistant.markHandled([id])} onOpenEmail={onOpenEmail} />
        ))}
      </ul>
      <div className="mt-4 flex flex-wrap items-center gap-2">
        {chosenCount > 0 ? (
          <button type="button" disabled={progress !== undefined} onClick={() => void handleGenerate()}
            className="flex items-center gap-2 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-50">
            {progress ? <Loader2 className="size-4 animate-spin" aria-hidden="true" /> : <Sparkles className="size-4" aria-hidden="true" />}
            {progress ? `${progress.done + 1}/${progress.total} · ${progress.sender}` : fillPlaceholders(texts.generateDrafts, { count: chosenCount })}
          </button>
        ) : (
          <button type="button" disabled className="rounded-lg bg-surface-muted px-4 py-2 text-sm font-medium text-ink-muted">{texts.selectActions}</button>
        )}
        {readyGroups.length === groups.length && (
          <button type="button" onClick={() => navigate("/inbox")} className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted">{texts.viewAllDrafts}</button>
        )}
      </div>
      {progress && progress.total > 1 && (
        <div role="progressbar" aria-valuemin={0} aria-valuemax={progress.total} aria-valuenow={progress.done} className="mt-2 h-1.5 overflow-hidden rounded-full bg-surface-muted">
          <div className="h-full bg-accent-500" style={{ width: `${(progress.done / progress.total) * 100}%` }} />
        </div>
      )}
      {dialogs}
    </WidgetFrame>
  );
}
