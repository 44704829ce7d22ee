import { AlertCircle, Loader2, Paperclip, PenLine, Redo2, RefreshCw, Send, Undo2, X } from "lucide-react";
import { useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { useTexts } from "@/core/i18n";
import type { ContextEmail, FaqMatch, KnowledgeMatch, QuickAction, WebsiteMatch } from "../api";
import { fallbackQuickActions } from "../detail/actionBar/actionBarModel";
import type { ReplyContext } from "../detail/thread/threadModel";
import { formatAttachmentSize } from "../mailText";
import { detailTexts } from "../texts";
import { ComposerHeader, type ComposerMenu } from "./ComposerHeader";
import { ComposerSuggestions } from "./ComposerSuggestions";
import { DraftSectionsView } from "./DraftSectionsView";
import { composerTexts, type ComposerTextSet } from "./texts";
import { useComposerKeys } from "./useComposerKeys";
import { useComposerSources } from "./useComposerSources";
import { useDraftComposer, type ComposerEmail, type ComposerMode, type DraftComposer } from "./useDraftComposer";

export interface AIDraftPanelProps {
  email: ComposerEmail;
  replyContext: ReplyContext | null;
  existingDraft?: { id: string; text: string } | null;
  chosenFaq?: FaqMatch | null;
  chosenKnowledge?: KnowledgeMatch | null;
  quickActions?: QuickAction[];
  faqMatches?: FaqMatch[];
  knowledgeMatches?: KnowledgeMatch[];
  websiteMatches?: WebsiteMatch[];
  contextEmails: readonly ContextEmail[];
  startMode: ComposerMode;
  showCrm: boolean;
  onPickContext: () => void;
  onClose: () => void;
  onSaved: (text: string) => void;
  onSent: (draftId: string) => void;
}

const toolButton = "inline-flex items-center gap-1 rounded-lg px-2 py-1.5 text-xs font-medium text-ink-muted hover:bg-surface-muted hover:text-ink disabled:opacity-40 disabled:hover:bg-transparent";

/** The reply composer: a draft in the user's writing style, steered paragraph by paragraph. */
export function AIDraftPanel(props: AIDraftPanelProps) {
  const texts = useTexts(composerTexts);
  const detail = useTexts(detailTexts);
  const navigate = useNavigate();
  const [openMenu, setOpenMenu] = useState<ComposerMenu>(null);
  const [openList, setOpenList] = useState<string | null>(null);
  const sources = useComposerSources({
    emailId: props.email.id,
    subject: props.email.subject,
    body: props.replyContext && props.email.body.trim() === "" ? props.replyContext.content : props.email.body,
    quickActions: props.quickActions,
    faqMatches: props.faqMatches,
    knowledgeMatches: props.knowledgeMatches,
    websiteMatches: props.websiteMatches,
    fallbackQuickActions: fallbackQuickActions(detail),
  });
  const composer = useDraftComposer({
    email: props.email,
    replyContext: props.replyContext,
    existingDraft: props.existingDraft,
    chosenFaq: props.chosenFaq,
    chosenKnowledge: props.chosenKnowledge,
    contextEmails: props.contextEmails,
    startMode: props.startMode,
    sources,
    texts: {
      writeNotesFirst: texts.writeNotesFirst,
      failedToGenerate: texts.failedToGenerate,
      failedToSend: texts.failedToSend,
      failedToSave: texts.failedToSave,
      fileTooLarge: texts.fileTooLarge,
      failedToUpload: texts.failedToUpload,
      labels: { faqResponse: texts.faqResponse, useKnowledgeBase: texts.useKnowledgeBase, website: texts.website, meetingRequest: texts.meetingRequest },
    },
    onSaved: props.onSaved,
    onSent: props.onSent,
  });

  useComposerKeys({
    undo: composer.history.undo,
    redo: composer.history.redo,
    send: () => {
      if (!composer.generating && !composer.sending) void composer.send();
    },
    regenerate: () => {
      if (!composer.generating) composer.generateAutomaticReply();
    },
  });

  const notesInput = composer.mode === "notes" && !composer.notesDraft;
  const blank = composer.history.text.trim() === "";

  return (
    <section aria-label={texts.aiDraft} className="m-6 flex flex-col gap-3 rounded-xl border border-line bg-surface p-4 shadow-sm">
      <ComposerHeader
        styles={sources.styles}
        selectedStyle={composer.selectedStyle}
        replyLanguage={composer.replyLanguage}
        openMenu={openMenu}
        onOpenMenu={setOpenMenu}
        onChooseStyle={composer.chooseStyle}
        onChooseLanguage={composer.chooseReplyLanguage}
        onLearnStyle={() => navigate("/tone-profiles")}
        onClose={props.onClose}
        texts={texts}
      />
      <p className="truncate text-xs text-ink-muted">
        {texts.replyTo}: <span className="font-medium text-ink">{props.replyContext?.from || props.email.from}</span>
        {props.email.subject && <span> · {props.email.subject}</span>}
      </p>

      {notesInput ? <NotesInput composer={composer} texts={texts} /> : <DraftArea composer={composer} texts={texts} />}

      <ActionRow composer={composer} blank={blank} texts={texts} />

      {composer.mode === "ai" && (
        <ComposerSuggestions
          composer={composer}
          sources={sources}
          showCrm={props.showCrm}
          contextCount={props.contextEmails.length}
          openList={openList}
          onOpenList={setOpenList}
          onPickContext={props.onPickContext}
          texts={texts}
        />
      )}
      <p className="text-[11px] text-ink-muted">
        {texts.shortcuts}: <kbd className="font-sans">{texts.shortcutSend}</kbd> · <kbd className="font-sans">{texts.shortcutRegenerate}</kbd>
      </p>
    </section>
  );
}

function NotesInput({ composer, texts }: { composer: DraftComposer; texts: ComposerTextSet }) {
  return (
    <div className="flex flex-col gap-2">
      <label htmlFor="composer-notes" className="text-xs font-semibold text-ink">{texts.yourNotes}</label>
      <textarea
        id="composer-notes"
        autoFocus
        rows={5}
        value={composer.notes}
        onChange={(event) => composer.setNotes(event.target.value)}
        placeholder={texts.notesPlaceholder}
        className="w-full resize-y rounded-lg border border-line bg-surface px-3 py-2 text-sm text-ink placeholder:text-ink-muted focus:border-accent-400 focus:outline-none"
      />
      {composer.generationError && <p role="alert" className="text-xs text-red-600 dark:text-red-400">{composer.generationError}</p>}
      <button
        type="button"
        onClick={composer.generateFromNotes}
        disabled={composer.generating || composer.notes.trim() === ""}
        className="inline-flex w-fit items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-50"
      >
        {composer.generating && <Loader2 size={14} className="animate-spin" aria-hidden />}
        {composer.generating ? texts.generatingReply : texts.generateFromNotes}
      </button>
    </div>
  );
}

function DraftArea({ composer, texts }: { composer: DraftComposer; texts: ComposerTextSet }) {
  return (
    <div className="flex min-h-24 flex-col gap-2" aria-busy={composer.generating}>
      {composer.generating && (
        <p role="status" className="flex items-center gap-2 py-4 text-sm text-ink-muted">
          <Loader2 size={16} className="animate-spin text-accent-500" aria-hidden />
          {texts.generatingReply}
        </p>
      )}
      {!composer.generating && composer.generationError && (
        <div role="alert" className="flex items-center gap-2 rounded-lg border border-red-200 bg-red-50 px-3 py-2 text-sm text-red-700 dark:border-red-400/30 dark:bg-red-500/10 dark:text-red-300">
          <AlertCircle size={16} aria-hidden />
          <span className="flex-1">{composer.generationError}</span>
          <button type="button" onClick={composer.retry} className="rounded-md px-2 py-1 text-xs font-semibold hover:bg-red-100 dark:hover:bg-red-500/20">
            {texts.regenerate}
          </button>
        </div>
      )}
      {!composer.generating &&
        (composer.editing ? (
          <textarea
            autoFocus
            data-draft-editor
            aria-label={texts.edit}
            rows={10}
            value={composer.history.text}
            onChange={(event) => composer.history.type(event.target.value)}
            className="w-full resize-y rounded-lg border border-line bg-surface px-3 py-2 text-sm leading-relaxed text-ink focus:border-accent-400 focus:outline-none"
          />
        ) : composer.sections.length > 0 ? (
          <DraftSectionsView composer={composer} texts={texts} />
        ) : (
          !composer.generationError && <p className="py-4 text-sm text-ink-muted">{texts.emptyDraft}</p>
        ))}
    </div>
  );
}

function ActionRow({ composer, blank, texts }: { composer: DraftComposer; blank: boolean; texts: ComposerTextSet }) {
  const fileInput = useRef<HTMLInputElement>(null);
  const { history } = composer;
  return (
    <>
      <div className="flex flex-wrap items-center gap-1 border-t border-line pt-2">
        <button type="button" className={toolButton} title={texts.regenerate} aria-label={texts.regenerate} disabled={composer.generating} onClick={composer.retry}>
          <RefreshCw size={14} aria-hidden />
        </button>
        <button type="button" className={`${toolButton} ${composer.editing ? "bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-200" : ""}`} aria-pressed={composer.editing} onClick={() => composer.setEditing(!composer.editing)}>
          <PenLine size={14} aria-hidden />
          {texts.edit}
        </button>
        <button type="button" className={toolButton} disabled={!history.canUndo} onClick={history.undo}>
          <Undo2 size={14} aria-hidden />
          {texts.undo}
        </button>
        <button type="button" className={toolButton} disabled={!history.canRedo} onClick={history.redo}>
          <Redo2 size={14} aria-hidden />
          {texts.redo}
        </button>
        {composer.mode === "notes" && composer.notesDraft && (
          <button type="button" className={toolButton} onClick={composer.editNotes}>
            {texts.editNotes}
          </button>
        )}
        <span className="ml-auto flex items-center gap-1.5">
          {composer.saveError && <span role="alert" className="max-w-48 truncate text-xs text-red-600 dark:text-red-400" title={composer.saveError}>{composer.saveError}</span>}
          <input
            ref={fileInput}
            type="file"
            multiple
            hidden
            data-testid="composer-file-input"
            onChange={(event) => {
              const files = Array.from(event.target.files ?? []);
              event.target.value = "";
              void composer.attachFiles(files);
            }}
          />
          <button type="button" className={toolButton} title={texts.attachments} aria-label={texts.attachments} onClick={() => fileInput.current?.click()}>
            <Paperclip size={14} aria-hidden />
            {composer.attachments.length > 0 && <span>{composer.attachments.length}</span>}
          </button>
          <button
            type="button"
            onClick={() => void composer.save()}
            disabled={composer.generating || composer.sending || composer.saving || blank}
            className="inline-flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-xs font-semibold text-ink hover:bg-surface-muted disabled:opacity-50"
          >
            {composer.saving && <Loader2 size={12} className="animate-spin" aria-hidden />}
            {texts.saveDraft}
          </button>
          <button
            type="button"
            onClick={() => void composer.send()}
            disabled={composer.generating || composer.sending || blank}
            className="inline-flex items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-1.5 text-xs font-semibold text-white hover:bg-accent-700 disabled:opacity-50"
          >
            {composer.sending ? <Loader2 size={12} className="animate-spin" aria-hidden /> : <Send size={12} aria-hidden />}
            {texts.send}
          </button>
        </span>
      </div>
      {composer.attachments.length > 0 && (
        <ul className="flex flex-wrap gap-1.5" aria-label={texts.attachments}>
          {composer.attachments.map((attachment) => (
            <li key={attachment.id} className="flex items-center gap-1.5 rounded-full border border-line bg-surface-muted px-2.5 py-1 text-xs text-ink dark:bg-white/5">
              <Paperclip size={12} aria-hidden className="text-ink-muted" />
              <span className="max-w-48 truncate">{attachment.filename}</span>
              <span className="text-ink-muted">{formatAttachmentSize(attachment.size)}</span>
              {attachment.uploading ? (
                <Loader2 size={12} className="animate-spin text-ink-muted" aria-label="…" />
              ) : (
                <button type="button" aria-label={`${texts.removeAttachment} ${attachment.filename}`} title={texts.removeAttachment} onClick={() => composer.removeAttachment(attachment)} className="rounded-full p-0.5 text-ink-muted hover:text-ink">
                  <X size={12} aria-hidden />
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
    </>
  );
}
