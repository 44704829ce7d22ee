import { useEffect, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { localeForLanguage, useTexts } from "@/core/i18n";
import { SuggestedDealsCard } from "@/features/deals";
import { dealAddress } from "@/frame/dealNotifications";
import { useQueryClient } from "@/core/data";
import { useToast } from "@/frame/toast";
import { getDraft, type ContextEmail, type FaqMatch, type KnowledgeMatch } from "../api";
import { AIDraftPanel } from "../composer/AIDraftPanel";
import { ForwardPanel } from "../forward/ForwardPanel";
import { forwardTexts } from "../forward/texts";
import type { PaneIntent } from "../inbox/useInboxRows";
import { mailKeys } from "../queryKeys";
import { detailTexts, inboxTexts } from "../texts";
import { ActionBar, type ActionChoice } from "./actionBar/ActionBar";
import { fallbackQuickActions } from "./actionBar/actionBarModel";
import { QuotedParts, ThreadCards } from "./ConversationView";
import { DetailToolbar } from "./DetailToolbar";
import { EmailHeader } from "./EmailHeader";
import { EmailHtmlView } from "./html/EmailHtmlView";
import { MailContextPicker } from "./MailContextPicker";
import { splitQuotedReplies } from "./thread/quotedReplies";
import { threadSender, type ReplyContext } from "./thread/threadModel";
import type { EmailDetailState } from "./useEmailDetail";
import { useWidth } from "./useWidth";

/** What the composer opens with; everything is reset when it closes. */
interface ComposerStart {
  replyContext: ReplyContext | null;
  existingDraft?: { id: string; text: string } | null;
  chosenFaq?: FaqMatch | null;
  chosenKnowledge?: KnowledgeMatch | null;
  startMode: "ai" | "notes";
}

export type PaneMode = { kind: "reading" } | ({ kind: "composing" } & ComposerStart) | { kind: "forwarding" };

const NARROW_PANE = 520;

/** The received time written out in full, as the forwarded header block shows it. */
function fullDateFormat(language: string): Intl.DateTimeFormat {
  return new Intl.DateTimeFormat(localeForLanguage(language), {
    weekday: "long", day: "numeric", month: "long", year: "numeric", hour: "2-digit", minute: "2-digit",
  });
}

interface OpenEmailProps {
  detail: EmailDetailState & { shown: NonNullable<EmailDetailState["shown"]> };
  showCrm: boolean;
  language: string;
  /** The list's keys or context menu asked to reply to or forward this e-mail. */
  intent?: PaneIntent;
}

/** One opened e-mail; its view state starts fresh for every e-mail (the pane keys it by id). */
export function OpenEmail({ detail, showCrm, language, intent }: OpenEmailProps) {
  const texts = useTexts(detailTexts);
  const navigate = useNavigate();
  const inbox = useTexts(inboxTexts);
  const email = detail.shown;
  const conversation = detail.conversation;
  const queryClient = useQueryClient();
  const toast = useToast();
  const forwardedTexts = useTexts(forwardTexts);
  const [mode, setMode] = useState<PaneMode>({ kind: "reading" });
  // A request from the list opens the composer or the forward panel, but never throws away a
  // reply that is being written.
  const handledIntent = useRef(0);
  useEffect(() => {
    if (!intent || intent.serial === handledIntent.current) return;
    handledIntent.current = intent.serial;
    setMode((current) =>
      current.kind !== "reading" ? current
      : intent.mode === "composing" ? { kind: "composing", replyContext: null, startMode: "ai" }
      : { kind: "forwarding" },
    );
  }, [intent]);
  const [openDropdown, setOpenDropdown] = useState<string | null>(null);
  const [chosen, setChosen] = useState<{ index: number; context: ReplyContext } | null>(null);
  const [currentIndex, setCurrentIndex] = useState<number | null>(null);
  const [contextEmails, setContextEmails] = useState<ContextEmail[]>([]);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [narrow, setNarrow] = useState(false);
  const paneRef = useRef<HTMLElement>(null);
  const threadRef = useRef<HTMLOListElement>(null);

  useWidth(paneRef, (width) => setNarrow(width > 0 && width <= NARROW_PANE));

  const parts = useMemo(() => (conversation ? [] : splitQuotedReplies(email.body ?? "")), [conversation, email.body]);
  const quickActions = detail.quickActionsFailed ? fallbackQuickActions(texts) : detail.quickActions;

  const compose = (start: Partial<ComposerStart> = {}) => {
    setOpenDropdown(null);
    setMode({ kind: "composing", replyContext: chosen?.context ?? null, startMode: "ai", ...start });
  };
  // Website, calendar and plain quick actions start the composer's own automatic reply; it
  // offers each of them again inside.
  const handleChoice = (choice: ActionChoice) => {
    if (choice.kind === "faq") compose({ chosenFaq: choice.match });
    else if (choice.kind === "knowledge") compose({ chosenKnowledge: choice.match });
    else if (choice.kind === "quick" && choice.action.action === "notes_reply") compose({ startMode: "notes" });
    else compose();
  };
  const handleDraftReady = async () => {
    if (!email.draft) return;
    const stored = await getDraft(email.draft.id).catch((error: unknown) => {
      console.warn("[EmailDetail] draft:", error);
      return undefined;
    });
    compose({ replyContext: null, existingDraft: stored ? { id: stored.id || email.draft.id, text: stored.text } : null });
  };
  const handleComposerDone = () => setMode({ kind: "reading" });
  const handleSent = () => {
    setMode({ kind: "reading" });
    void queryClient.invalidateQueries({ queryKey: mailKeys.all });
  };
  const handleForwarded = () => {
    handleSent();
    toast.success(forwardedTexts.forwarded, forwardedTexts.emailWasForwarded);
  };
  const handleChooseThreadMessage = (index: number) => {
    const message = conversation?.messages[index];
    if (!message) return;
    setCurrentIndex(index);
    setChosen((current) =>
      current?.index === index ? null : { index, context: { from: threadSender(message, texts), content: message.body ?? "", emailId: message.id } },
    );
  };
  const handleChoosePart = (index: number) => {
    const part = parts[index];
    setChosen((current) =>
      current?.index === index ? null : { index, context: { from: part.sender || email.from_name || email.from_email, content: part.content, emailId: email.id } },
    );
  };
  const handleJump = (index: number) => {
    setCurrentIndex(index);
    threadRef.current?.querySelector(`[data-thread-index="${index}"]`)?.scrollIntoView({ behavior: "smooth", block: "start" });
  };

  const shownConversation = conversation && { ...conversation, currentIndex: currentIndex ?? conversation.currentIndex };
  const received = Date.parse(email.received_at);

  return (
    <article ref={paneRef} className="flex h-full min-h-0 flex-col" aria-label={email.subject || inbox.noSubject}>
      <EmailHeader email={email} language={language} texts={inbox} />
      {showCrm && mode.kind === "reading" && (
        <SuggestedDealsCard emailId={email.id} className="mx-6 mt-3" />
      )}
      {mode.kind === "reading" && (
        <DetailToolbar
          email={email}
          conversation={shownConversation}
          attachments={detail.attachments}
          linkedDeal={detail.linkedDeal}
          showCrm={showCrm}
          onOpenDeal={(dealId) => navigate(dealAddress(dealId))}
          contextEmails={contextEmails}
          narrow={narrow}
          openDropdown={openDropdown}
          onOpenDropdown={setOpenDropdown}
          onPickContext={() => setPickerOpen(true)}
          onDraftReady={email.draft ? () => void handleDraftReady() : null}
          onJumpToMessage={handleJump}
          language={language}
          texts={texts}
        />
      )}
      <div className="min-h-0 flex-1 overflow-y-auto">
        {mode.kind === "forwarding" ? (
          <ForwardPanel
            source={{
              subject: email.subject ?? "",
              sender: email.from_email || email.from_name || "",
              received: Number.isNaN(received) ? email.received_at : fullDateFormat(language).format(received),
              html: email.body ?? "",
            }}
            onClose={handleComposerDone}
            onSent={handleForwarded}
          />
        ) : mode.kind === "composing" ? (
          <>
            <AIDraftPanel
              email={{ id: email.id, subject: email.subject || inbox.noSubject, from: email.from_email, body: email.body ?? "" }}
              replyContext={mode.replyContext}
              existingDraft={mode.existingDraft}
              chosenFaq={mode.chosenFaq}
              chosenKnowledge={mode.chosenKnowledge}
              quickActions={quickActions}
              faqMatches={detail.matches?.faqs}
              knowledgeMatches={detail.matches?.knowledge}
              websiteMatches={detail.matches?.website}
              contextEmails={contextEmails}
              startMode={mode.startMode}
              showCrm={showCrm}
              onPickContext={() => setPickerOpen(true)}
              onClose={handleComposerDone}
              onSaved={handleComposerDone}
              onSent={handleSent}
            />
            <section className="mx-6 mb-6 rounded-xl border border-line p-4">
              <h3 className="mb-1 text-xs font-semibold text-ink-muted">{texts.originalMessage}</h3>
              <p className="mb-3 text-sm text-ink">
                {email.from_name || email.from_email}
                {!Number.isNaN(received) && (
                  <span className="text-ink-muted"> · {new Intl.DateTimeFormat(localeForLanguage(language), { day: "numeric", month: "short" }).format(received)}</span>
                )}
              </p>
              <EmailHtmlView body={email.body ?? ""} />
            </section>
          </>
        ) : (
          <div className="px-6 py-5">
            {shownConversation ? (
              <ThreadCards
                ref={threadRef}
                conversation={shownConversation}
                chosenIndex={chosen?.index ?? null}
                onChoose={handleChooseThreadMessage}
                onGenerate={() => compose()}
                language={language}
                texts={texts}
              />
            ) : detail.loadingThread ? (
              <p className="text-sm text-ink-muted">{texts.loadingThread}</p>
            ) : detail.loadingBody ? (
              <p className="text-sm text-ink-muted">{texts.loadingEmail}</p>
            ) : parts.length > 1 ? (
              <QuotedParts parts={parts} email={email} chosenIndex={chosen?.index ?? null} onChoose={handleChoosePart} onGenerate={() => compose()} texts={texts} />
            ) : email.body?.trim() ? (
              <EmailHtmlView body={email.body} />
            ) : (
              <p className="text-sm text-ink-muted italic">{texts.noEmailContentAvailable}</p>
            )}
          </div>
        )}
      </div>
      {mode.kind === "reading" && (
        <ActionBar
          quickActions={quickActions}
          matches={detail.matches}
          loading={detail.loadingMatches || quickActions === undefined}
          showCrm={showCrm}
          draft={email.draft}
          openDropdown={openDropdown}
          onOpenDropdown={setOpenDropdown}
          onChoose={handleChoice}
          onReply={() => compose({ replyContext: { from: email.from_email, content: email.body ?? "", emailId: email.id } })}
          onForward={() => setMode({ kind: "forwarding" })}
          texts={texts}
        />
      )}
      {pickerOpen && (
        <MailContextPicker
          open
          picked={contextEmails}
          onDone={(picked) => {
            setContextEmails(picked);
            setPickerOpen(false);
          }}
          texts={texts}
        />
      )}
    </article>
  );
}
