import { memo } from "react";
import type { MouseEvent } from "react";
import { Archive, ChevronDown, ChevronRight, Clock, MessagesSquare, Trash2, TriangleAlert } from "lucide-react";
import type { Email } from "../api";
import { formatRowDate } from "./rowDate";
import { rowBadge, rowPreview, senderName, visibleLabels } from "./rowDisplay";
import type { ThreadGroup } from "./threadGroups";
import type { InboxTextSet } from "../texts";

export interface RowActions {
  onOpen: (group: ThreadGroup, index: number) => void;
  onOpenChild: (email: Email) => void;
  onToggleThread: (threadId: string) => void;
  onArchive: (email: Email) => void;
  onDelete: (email: Email) => void;
  onSnooze: () => void;
  onContextMenu: (email: Email, index: number, x: number, y: number) => void;
}

interface EmailRowProps {
  group: ThreadGroup;
  index: number;
  focused: boolean;
  selectedId: string | null;
  now: number;
  language: string;
  texts: InboxTextSet;
  actions: RowActions;
}

const priorityClass: Record<string, string> = {
  high: "border-l-red-500",
  medium: "border-l-amber-400",
  low: "border-l-emerald-400",
};

export function emailRowId(index: number): string {
  return `inbox-row-${index}`;
}

function HoverActions({ email, texts, actions }: { email: Email; texts: InboxTextSet; actions: RowActions }) {
  const stop = (handler: () => void) => (event: MouseEvent) => {
    event.stopPropagation();
    handler();
  };
  const button =
    "rounded-md p-1.5 text-ink-muted hover:bg-surface hover:text-ink focus-visible:opacity-100 dark:hover:bg-white/10";
  return (
    <div className="absolute top-2 right-2 hidden gap-0.5 rounded-lg border border-line bg-surface-muted p-0.5 shadow-sm group-hover:flex group-focus-within:flex">
      <button type="button" className={button} title={texts.archive} aria-label={texts.archive} onClick={stop(() => actions.onArchive(email))}>
        <Archive size={15} aria-hidden />
      </button>
      <button type="button" className={button} title={texts.delete} aria-label={texts.delete} onClick={stop(() => actions.onDelete(email))}>
        <Trash2 size={15} aria-hidden />
      </button>
      <button type="button" className={button} title={texts.snooze} aria-label={texts.snooze} onClick={stop(actions.onSnooze)}>
        <Clock size={15} aria-hidden />
      </button>
    </div>
  );
}

function ChildRow({ email, selectedId, now, language, texts, actions }: Omit<EmailRowProps, "group" | "index" | "focused"> & { email: Email }) {
  const selected = email.id === selectedId;
  return (
    <div
      role="button"
      tabIndex={-1}
      data-email-id={email.id}
      onClick={() => actions.onOpenChild(email)}
      className={`group relative flex cursor-pointer flex-col gap-0.5 border-b border-line py-2 pr-3 pl-10 text-sm ${
        selected ? "bg-accent-50 dark:bg-accent-500/15" : "bg-surface-muted/60 hover:bg-surface-muted"
      }`}
    >
      <div className="flex items-baseline justify-between gap-2">
        <span className={`truncate ${email.is_read ? "" : "font-semibold"}`}>{senderName(email)}</span>
        <span className="shrink-0 text-xs text-ink-muted">{formatRowDate(email.received_at, now, language, texts.yesterday)}</span>
      </div>
      <span className="truncate text-xs text-ink-muted">{email.subject || texts.noSubject}</span>
      <HoverActions email={email} texts={texts} actions={actions} />
    </div>
  );
}

/** One conversation of the list: its newest message, and its older ones when expanded. */
export const EmailRow = memo(function EmailRow({ group, index, focused, selectedId, now, language, texts, actions }: EmailRowProps) {
  const email = group.latest_email;
  const selected = email.id === selectedId;
  const badge = rowBadge(email);
  const labels = visibleLabels(email);
  const hasThread = group.emails.length > 1 && group.thread_id !== undefined;
  const threadId = group.thread_id;

  const handleContextMenu = (event: MouseEvent) => {
    event.preventDefault();
    actions.onContextMenu(email, index, event.clientX, event.clientY);
  };

  const background = selected
    ? "bg-accent-50 dark:bg-accent-500/15"
    : focused
      ? "bg-surface-muted"
      : "hover:bg-surface-muted/70";

  return (
    <div className="[content-visibility:auto] [contain-intrinsic-size:auto_92px]">
      <div
        id={emailRowId(index)}
        role="option"
        aria-selected={selected}
        data-email-id={email.id}
        data-focused={focused || undefined}
        data-unread={!email.is_read || undefined}
        onClick={() => actions.onOpen(group, index)}
        onContextMenu={handleContextMenu}
        className={`group relative flex cursor-pointer gap-2 border-b border-l-[3px] border-b-line py-2.5 pr-3 pl-2.5 ${
          email.priority_level ? priorityClass[email.priority_level] : "border-l-transparent"
        } ${background} ${focused ? "ring-2 ring-accent-400 ring-inset" : ""}`}
      >
        <span
          aria-hidden
          className={`mt-2 size-2 shrink-0 rounded-full ${email.is_read ? "bg-transparent" : "bg-accent-500"}`}
        />
        <div className="flex min-w-0 flex-1 flex-col gap-0.5">
          <div className="flex items-center gap-1.5">
            {hasThread && threadId && (
              <button
                type="button"
                title={group.is_expanded ? texts.hideThread : texts.showThread}
                aria-label={group.is_expanded ? texts.hideThread : texts.showThread}
                aria-expanded={group.is_expanded}
                onClick={(event) => {
                  event.stopPropagation();
                  actions.onToggleThread(threadId);
                }}
                className="flex shrink-0 items-center gap-0.5 rounded-md bg-surface-muted px-1 py-0.5 text-xs text-ink-muted hover:text-ink dark:bg-white/10"
              >
                <MessagesSquare size={12} aria-hidden />
                {group.email_count}
                {group.is_expanded ? <ChevronDown size={12} aria-hidden /> : <ChevronRight size={12} aria-hidden />}
              </button>
            )}
            <span className={`min-w-0 truncate text-sm ${email.is_read ? "text-ink" : "font-semibold text-ink"}`}>
              {senderName(email)}
            </span>
            {badge && (
              <span
                className={`shrink-0 rounded px-1.5 py-px text-[10px] font-semibold uppercase tracking-wide ${
                  badge === "draft"
                    ? "bg-accent-100 text-accent-700 dark:bg-accent-500/25 dark:text-accent-200"
                    : "bg-emerald-100 text-emerald-700 dark:bg-emerald-500/20 dark:text-emerald-300"
                }`}
              >
                {badge === "draft" ? texts.draft : texts.sent}
              </span>
            )}
            {labels.map((label) => (
              <span key={label} className="shrink-0 truncate rounded border border-line px-1.5 py-px text-[10px] text-ink-muted">
                {label}
              </span>
            ))}
            <span className="ml-auto flex shrink-0 items-center gap-1 pl-1 text-xs text-ink-muted">
              {email.priority_level === "high" && (
                <TriangleAlert size={13} className="text-red-500" aria-label={texts.highPriority}>
                  <title>{texts.highPriority}</title>
                </TriangleAlert>
              )}
              {formatRowDate(email.received_at, now, language, texts.yesterday)}
            </span>
          </div>
          <span className={`truncate text-sm ${email.is_read ? "text-ink" : "font-medium text-ink"}`}>
            {email.subject || texts.noSubject}
          </span>
          <span className="line-clamp-2 text-xs leading-snug text-ink-muted">{rowPreview(email)}</span>
        </div>
        <HoverActions email={email} texts={texts} actions={actions} />
      </div>
      {group.is_expanded &&
        group.emails
          .slice(0, -1)
          .reverse()
          .map((child) => (
            <ChildRow key={child.id} email={child} selectedId={selectedId} now={now} language={language} texts={texts} actions={actions} />
          ))}
    </div>
  );
});
