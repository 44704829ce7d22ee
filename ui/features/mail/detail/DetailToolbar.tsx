import * as Popover from "@radix-ui/react-popover";
import { useState, type ReactNode } from "react";
import { Briefcase, FileText, LoaderCircle, Paperclip, PenLine, Sparkles, Users } from "lucide-react";
import { fillPlaceholders, localeForLanguage } from "@/core/i18n";
import type { Deal } from "@/features/deals";
import { useToast } from "@/frame/toast";
import { downloadAttachment, type ContextEmail, type Email, type EmailAttachment } from "../api";
import { formatAttachmentSize } from "../mailText";
import type { DetailTextSet } from "../texts";
import { dealWinScore } from "./linkedDeal";
import { ExtractedTasksButton } from "./suggestions/ExtractedTasksButton";
import type { Conversation } from "./thread/threadModel";
import { threadSender } from "./thread/threadModel";

export type ToolbarDropdown = "summary" | "tasks" | "attachments" | null;

interface DetailToolbarProps {
  email: Email;
  conversation: Conversation | null;
  attachments: readonly EmailAttachment[];
  linkedDeal: Deal | null;
  showCrm: boolean;
  onOpenDeal: (dealId: string) => void;
  contextEmails: readonly ContextEmail[];
  narrow: boolean;
  openDropdown: string | null;
  onOpenDropdown: (name: string | null) => void;
  onPickContext: () => void;
  onDraftReady: (() => void) | null;
  onJumpToMessage: (index: number) => void;
  language: string;
  texts: DetailTextSet;
}

const winScoreStyles = {
  success: "text-emerald-600 dark:text-emerald-400",
  warning: "text-amber-600 dark:text-amber-400",
  error: "text-red-600 dark:text-red-400",
} as const;

const buttonStyle =
  "flex h-8 shrink-0 items-center gap-1.5 rounded-lg border border-line px-2.5 text-xs font-medium text-ink hover:bg-surface-muted data-[state=open]:border-accent-400 data-[state=open]:bg-accent-50 data-[state=open]:text-accent-700 dark:data-[state=open]:bg-accent-500/15 dark:data-[state=open]:text-accent-200";

/** The label beside an icon; in a narrow pane only a tooltip. */
function Label({ narrow, children }: { narrow: boolean; children: ReactNode }) {
  return narrow ? <span className="sr-only">{children}</span> : <span>{children}</span>;
}

function saveFile(bytes: ArrayBuffer, contentType: string, filename: string) {
  const url = URL.createObjectURL(new Blob([bytes], { type: contentType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = filename;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export function DetailToolbar(props: DetailToolbarProps) {
  const { email, conversation, attachments, contextEmails, narrow, openDropdown, onOpenDropdown, language, texts } = props;
  const toast = useToast();
  const [downloading, setDownloading] = useState<string | null>(null);
  const threadSize = conversation?.messages.length ?? 0;
  const summary = conversation?.summary || email.summary;
  const dropdownProps = (name: string) => ({
    open: openDropdown === name,
    onOpenChange: (open: boolean) => onOpenDropdown(open ? name : null),
  });
  const tip = (label: string) => (narrow ? label : undefined);
  const linkedDeal = props.linkedDeal;
  const winScore = linkedDeal && dealWinScore(linkedDeal);

  const handleDownload = async (attachment: EmailAttachment) => {
    setDownloading(attachment.id);
    try {
      const file = await downloadAttachment(email.id, attachment.id);
      saveFile(file.bytes, file.contentType, attachment.filename);
      toast.success(texts.fileDownloaded);
    } catch (error) {
      console.warn("[EmailDetail] download:", error);
      toast.error(texts.failedToDownload);
    } finally {
      setDownloading(null);
    }
  };

  const dateFormat = new Intl.DateTimeFormat(localeForLanguage(language), { day: "numeric", month: "short", hour: "2-digit", minute: "2-digit" });
  return (
    <div className="flex flex-wrap items-center gap-2 border-b border-line px-6 py-2.5">
      {summary && (
        <Popover.Root {...dropdownProps("summary")}>
          <Popover.Trigger
            className={buttonStyle}
            aria-label={openDropdown === "summary" ? texts.hideSummary : texts.showSummary}
            title={tip(conversation?.summary ? texts.threadSummary : texts.aiSummary)}
          >
            <Sparkles size={14} className="text-accent-500" aria-hidden />
            <Label narrow={narrow}>{conversation?.summary ? texts.threadSummary : texts.aiSummary}</Label>
            {threadSize > 1 && <span className="rounded-full bg-accent-500 px-1.5 text-[10px] font-semibold text-white">{threadSize}</span>}
          </Popover.Trigger>
          <Popover.Portal>
            <Popover.Content align="start" sideOffset={6} className="z-40 w-96 max-w-[90vw] rounded-xl border border-line bg-surface p-4 text-sm text-ink shadow-xl">
              {conversation?.summary ? (
                <>
                  <p className="mb-1 text-xs font-semibold text-ink-muted">{fillPlaceholders(texts.summaryOfThread, { count: threadSize })}</p>
                  <p>{conversation.summary}</p>
                </>
              ) : (
                <p>{email.summary}</p>
              )}
            </Popover.Content>
          </Popover.Portal>
        </Popover.Root>
      )}
      {linkedDeal && (
        <button
          type="button"
          className={`${buttonStyle} max-w-72`}
          onClick={() => props.onOpenDeal(linkedDeal.id)}
          title={tip(`${texts.linkedToDeal} · ${linkedDeal.title}`)}
        >
          <Briefcase size={14} className="text-emerald-600 dark:text-emerald-400" aria-hidden />
          <Label narrow={narrow}>
            <span className="text-ink-muted">{texts.linkedToDeal}</span> · <span className="truncate">{linkedDeal.title}</span>
          </Label>
          {winScore && (
            <span className={`shrink-0 font-semibold ${winScoreStyles[winScore.tone]}`}>
              {winScore.percent}
              {texts.percentWin}
            </span>
          )}
        </button>
      )}
      <ExtractedTasksButton
        key={email.id}
        emailId={email.id}
        showCrm={props.showCrm}
        language={language}
        className={buttonStyle}
        narrow={narrow}
        {...dropdownProps("tasks")}
      />
      <button type="button" className={buttonStyle} onClick={props.onPickContext} title={texts.addEmailsAsContext}>
        <Users size={14} aria-hidden />
        <Label narrow={narrow}>{contextEmails.length === 0 ? texts.context : fillPlaceholders(texts.emailsSelected, { count: contextEmails.length })}</Label>
      </button>
      {props.onDraftReady && (
        <button type="button" className={`${buttonStyle} border-emerald-300 text-emerald-700 dark:border-emerald-500/40 dark:text-emerald-300`} onClick={props.onDraftReady} title={tip(texts.draftReady)}>
          <PenLine size={14} aria-hidden />
          <Label narrow={narrow}>{texts.draftReady}</Label>
        </button>
      )}
      {attachments.length > 0 && (
        <Popover.Root {...dropdownProps("attachments")}>
          <Popover.Trigger className={buttonStyle} title={tip(texts.attachments)}>
            <Paperclip size={14} aria-hidden />
            <Label narrow={narrow}>{texts.attachments}</Label>
            <span className="rounded-full bg-surface-muted px-1.5 text-[10px] font-semibold dark:bg-white/10">{attachments.length}</span>
          </Popover.Trigger>
          <Popover.Portal>
            <Popover.Content align="start" sideOffset={6} className="z-40 w-80 rounded-xl border border-line bg-surface p-1.5 text-ink shadow-xl">
              <ul aria-label={texts.attachments}>
                {attachments.map((attachment) => (
                  <li key={attachment.id}>
                    <button
                      type="button"
                      className="flex w-full items-center gap-2 rounded-lg px-2 py-1.5 text-left text-sm hover:bg-surface-muted"
                      onClick={() => void handleDownload(attachment)}
                    >
                      {downloading === attachment.id ? (
                        <LoaderCircle size={15} className="shrink-0 animate-spin text-accent-500" aria-hidden />
                      ) : (
                        <FileText size={15} className="shrink-0 text-ink-muted" aria-hidden />
                      )}
                      <span className="flex-1 truncate">{attachment.filename}</span>
                      <span className="shrink-0 text-xs text-ink-muted">{formatAttachmentSize(attachment.size)}</span>
                    </button>
                  </li>
                ))}
              </ul>
            </Popover.Content>
          </Popover.Portal>
        </Popover.Root>
      )}
      {threadSize > 1 && conversation && (
        <div className="ml-auto flex items-center gap-1 text-xs text-ink-muted">
          <span className="mr-1">
            {threadSize} {texts.inThread}
          </span>
          {conversation.messages.map((message, index) => {
            const time = Date.parse(message.received_at);
            return (
              <button
                key={message.id}
                type="button"
                aria-current={index === conversation.currentIndex || undefined}
                title={`${threadSender(message, texts)} - ${Number.isNaN(time) ? "" : dateFormat.format(time)}`}
                onClick={() => props.onJumpToMessage(index)}
                className="size-6 rounded-md border border-line text-[11px] font-semibold text-ink hover:bg-surface-muted aria-[current]:border-accent-500 aria-[current]:bg-accent-500 aria-[current]:text-white"
              >
                {index + 1}
              </button>
            );
          })}
        </div>
      )}
    </div>
  );
}
