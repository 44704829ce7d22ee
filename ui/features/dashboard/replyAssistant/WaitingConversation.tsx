import { useState } from "react";
import { Archive, BookOpen, Calendar, Check, ChevronDown, ChevronUp, Eye, FileText, Globe, Loader2, Reply, Sparkles, X } from "lucide-react";
import { useApiQuery } from "@/core/data";
import type { Texts } from "@/core/i18n";
import { getQuickActions, type QuickAction } from "@/features/mail";
import { dashboardKeys } from "../queryKeys";
import type { replyAssistantTexts } from "./texts";
import { initialsOf, previewOf, waitingLabel, type WaitingGroup } from "./waitingModel";

interface WaitingConversationProps {
  group: WaitingGroup;
  language: string;
  chosen: string | undefined;
  texts: Texts<(typeof replyAssistantTexts)["da"]>;
  onChoose: (emailId: string, action: string) => void;
  onHandled: (emailId: string) => void;
  onOpenEmail: (emailId: string) => void;
}

const toolBadges = [
  { flag: "faq_tool_used", icon: FileText, text: "faqUsed" },
  { flag: "calendar_tool_used", icon: Calendar, text: "calendarUsed" },
  { flag: "knowledge_tool_used", icon: BookOpen, text: "knowledgeUsed" },
  { flag: "website_tool_used", icon: Globe, text: "websiteUsed" },
] as const;

const rowButton = "flex items-center gap-1 rounded-md border border-line px-2 py-1 text-xs font-medium hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500";

/** One waiting conversation: its latest e-mail, the reply actions to choose from, and ignore/archive. */
export function WaitingConversation({ group, language, chosen, texts, onChoose, onHandled, onOpenEmail }: WaitingConversationProps) {
  const email = group.latest;
  const [expanded, setExpanded] = useState(false);
  const actions = useApiQuery({
    queryKey: dashboardKeys.quickActions(email.id, language),
    queryFn: (signal) => getQuickActions(email.id, signal),
    onError: (error) => console.warn("[ReplyAssistant] quick actions:", error),
  });
  const pills: QuickAction[] =
    actions.data && actions.data.length > 0 ? actions.data.slice(0, 3) : [{ action: "reply", label: texts.reply, icon: "reply" }];
  const stop = (event: { stopPropagation: () => void }) => event.stopPropagation();

  return (
    <li data-email-id={email.id}
      className={`rounded-xl border p-3 transition-colors ${chosen ? "border-accent-400 bg-accent-50/60 dark:bg-accent-500/10" : "border-line"}`}>
      <div role="button" tabIndex={0} onClick={() => onOpenEmail(email.id)}
        onKeyDown={(event) => event.key === "Enter" && event.target === event.currentTarget && onOpenEmail(email.id)}
        className="flex cursor-pointer items-start gap-3 rounded-lg focus-visible:outline-2 focus-visible:outline-accent-500">
        <div className="relative">
          <span className="flex size-9 items-center justify-center rounded-full bg-accent-100 text-xs font-semibold text-accent-700 dark:bg-accent-500/20 dark:text-accent-200">
            {initialsOf(email.from_email)}
          </span>
          {chosen && (
            <span title={texts.selected} className="dashboard-chosen-mark flex size-4 items-center justify-center rounded-full bg-accent-600 text-white">
              <Check className="size-3" aria-hidden="true" />
            </span>
          )}
        </div>
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-center gap-2">
            {(email.priority_level === "high" || email.priority_level === "medium") && (
              <span title={email.priority_level === "high" ? texts.high : texts.medium}
                className={`size-2 rounded-full ${email.priority_level === "high" ? "dashboard-dot-high" : "dashboard-dot-medium"}`} />
            )}
            <span className="truncate text-sm font-semibold">{email.from_name || email.from_email}</span>
            {email.replied_externally && (
              <span title={texts.repliedInMailboxTooltip} className="rounded-full bg-emerald-100 px-2 py-0.5 text-[11px] font-medium text-emerald-700 dark:bg-emerald-500/15 dark:text-emerald-300">
                {texts.repliedInMailbox}
              </span>
            )}
            {group.ready && (
              <span className="rounded-full bg-emerald-100 px-2 py-0.5 text-[11px] font-medium text-emerald-700 dark:bg-emerald-500/15 dark:text-emerald-300">{texts.ready}</span>
            )}
            {toolBadges.filter((badge) => email[badge.flag]).map(({ flag, icon: Icon, text }) => (
              <span key={flag} title={texts[text]} className="text-accent-500"><Icon className="size-3.5" aria-label={texts[text]} /></span>
            ))}
            <span className="ml-auto shrink-0 text-xs text-ink-muted">{waitingLabel(email.hours_waiting)}</span>
          </div>
          <p className="truncate text-sm">{email.subject || texts.noSubject}</p>
          <p className="line-clamp-2 text-xs text-ink-muted">{previewOf(email)}</p>
          {group.emails.length > 1 && (
            <button type="button" title={`${group.emails.length} ${texts.emailsInThisConversation}`} aria-expanded={expanded}
              onClick={(event) => { stop(event); setExpanded(!expanded); }}
              className="mt-1 flex items-center gap-1 text-xs font-medium text-accent-600 hover:underline dark:text-accent-300">
              {expanded ? <ChevronUp className="size-3" aria-hidden="true" /> : <ChevronDown className="size-3" aria-hidden="true" />}
              {group.emails.length} {texts.emailsInConversation}
            </button>
          )}
        </div>
      </div>
      {expanded && (
        <ul className="dashboard-indent mt-2 flex flex-col gap-1 border-l border-line pl-3">
          {group.emails.slice(1).map((older) => (
            <li key={older.id}>
              <button type="button" onClick={() => onOpenEmail(older.id)} className="flex w-full items-center gap-2 rounded px-1 py-0.5 text-left text-xs hover:bg-surface-muted">
                <span className="font-semibold text-ink-muted">{initialsOf(older.from_email)}</span>
                <span className="truncate font-medium">{older.from_name || older.from_email}</span>
                <span className="min-w-0 flex-1 truncate text-ink-muted">{older.subject || texts.noSubject}</span>
                <span className="text-ink-muted">{waitingLabel(older.hours_waiting)}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <div className="dashboard-indent mt-2 flex flex-wrap items-center gap-1.5">
        {actions.loading && !actions.data ? (
          <Loader2 className="size-4 animate-spin text-ink-muted" aria-label={texts.reply} />
        ) : (
          pills.map((pill) => {
            const active = chosen === pill.action;
            return (
              <button key={pill.action} type="button" aria-pressed={active} onClick={() => onChoose(email.id, pill.action)}
                className={`flex items-center gap-1 rounded-full border px-2.5 py-1 text-xs font-medium focus-visible:outline-2 focus-visible:outline-accent-500 ${active ? "border-accent-600 bg-accent-600 text-white" : "border-line hover:border-accent-300 hover:bg-accent-50 dark:hover:bg-accent-500/10"}`}>
                {pill.action === "reply" ? <Reply className="size-3" aria-hidden="true" /> : <Sparkles className="size-3" aria-hidden="true" />}
                {pill.label}
              </button>
            );
          })
        )}
        <span className="flex-1" />
        {group.ready ? (
          <button type="button" className={rowButton} onClick={() => onOpenEmail(email.id)}>
            <Eye className="size-3.5" aria-hidden="true" />
            {texts.viewDraft}
          </button>
        ) : (
          <>
            <button type="button" className={rowButton} onClick={() => onHandled(email.id)}>
              <X className="size-3.5" aria-hidden="true" />
              {texts.ignore}
            </button>
            <button type="button" className={rowButton} onClick={() => onHandled(email.id)}>
              <Archive className="size-3.5" aria-hidden="true" />
              {texts.archive}
            </button>
          </>
        )}
      </div>
    </li>
  );
}
