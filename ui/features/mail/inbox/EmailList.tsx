import { useEffect, useRef } from "react";
import { Inbox, LoaderCircle, SearchX, TriangleAlert } from "lucide-react";
import type { InboxTextSet } from "../texts";
import { EmailRow, emailRowId, type RowActions } from "./EmailRow";
import type { MoreRowsControl } from "./paging";
import type { ThreadGroup } from "./threadGroups";
import { useRowClock } from "./useRowClock";

const PLACEHOLDER_ROWS = 8;
const SENTINEL_MARGIN_PX = 200;

export type EmptyReason = { kind: "search" } | { kind: "folder"; name: string } | { kind: "inbox" };

interface EmailListProps {
  groups: ThreadGroup[];
  focusedIndex: number;
  selectedId: string | null;
  showPlaceholders: boolean;
  listError: string | null;
  emptyReason: EmptyReason;
  moreRows: MoreRowsControl;
  loadingMore: boolean;
  language: string;
  texts: InboxTextSet;
  actions: RowActions;
  onLoadMore: () => void;
  onRetry: () => void;
}

function PlaceholderRows() {
  return (
    <div aria-hidden className="animate-pulse">
      {Array.from({ length: PLACEHOLDER_ROWS }, (_, index) => (
        <div key={index} className="flex flex-col gap-2 border-b border-line px-5 py-3.5">
          <div className="flex justify-between">
            <div className="h-3 w-32 rounded bg-surface-muted dark:bg-white/10" />
            <div className="h-3 w-10 rounded bg-surface-muted dark:bg-white/10" />
          </div>
          <div className="h-3 w-3/4 rounded bg-surface-muted dark:bg-white/10" />
          <div className="h-2.5 w-full rounded bg-surface-muted dark:bg-white/5" />
        </div>
      ))}
    </div>
  );
}

function CenteredMessage({ icon, title, text, children }: { icon: React.ReactNode; title: string; text?: string; children?: React.ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-2 px-6 py-16 text-center">
      <div className="mb-1 rounded-full bg-surface-muted p-3 text-ink-muted dark:bg-white/10">{icon}</div>
      <p className="font-medium text-ink">{title}</p>
      {text && <p className="max-w-xs text-sm text-ink-muted">{text}</p>}
      {children}
    </div>
  );
}

/** Watches the end of the list and asks for the next page when it comes within reach. */
function Sentinel({ onVisible, label }: { onVisible: () => void; label: string | null }) {
  const ref = useRef<HTMLDivElement>(null);
  const onVisibleRef = useRef(onVisible);
  onVisibleRef.current = onVisible;
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) onVisibleRef.current();
      },
      { rootMargin: `${SENTINEL_MARGIN_PX}px` },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return (
    <div ref={ref} data-testid="list-sentinel" className="flex h-12 items-center justify-center text-xs text-ink-muted">
      {label}
    </div>
  );
}

export function EmailList(props: EmailListProps) {
  const { groups, focusedIndex, selectedId, texts, language, actions } = props;
  const now = useRowClock();

  if (props.showPlaceholders) return <PlaceholderRows />;

  if (props.listError !== null) {
    return (
      <CenteredMessage icon={<TriangleAlert size={22} aria-hidden />} title={texts.failedToLoadEmails} text={props.listError}>
        <button
          type="button"
          onClick={props.onRetry}
          className="mt-2 rounded-lg bg-accent-600 px-4 py-2 text-sm font-medium text-white hover:bg-accent-700"
        >
          {texts.tryAgain}
        </button>
      </CenteredMessage>
    );
  }

  if (groups.length === 0) {
    const reason = props.emptyReason;
    const text =
      reason.kind === "search"
        ? texts.tryDifferentSearch
        : reason.kind === "folder"
          ? `${texts.noEmailsIn} "${reason.name}"`
          : texts.newEmailsAppearHere;
    const icon = reason.kind === "search" ? <SearchX size={22} aria-hidden /> : <Inbox size={22} aria-hidden />;
    return <CenteredMessage icon={icon} title={texts.noEmailsFound} text={text} />;
  }

  return (
    <div
      role="listbox"
      aria-label={texts.emailList}
      aria-activedescendant={focusedIndex >= 0 ? emailRowId(focusedIndex) : undefined}
      // Focusable so that screen readers follow the keyboard focus row.
      tabIndex={0}
      className="focus-visible:outline-none"
    >
      {groups.map((group, index) => (
        <EmailRow
          key={group.key}
          group={group}
          index={index}
          focused={index === focusedIndex}
          // Only the rows that hold the selection see it, so a new selection redraws two rows, not all.
          selectedId={group.is_expanded || group.latest_email.id === selectedId ? selectedId : null}
          now={now}
          language={language}
          texts={texts}
          actions={actions}
        />
      ))}
      {props.moreRows === "sentinel" && (
        // A fresh observer per length reports at once when the end is still in reach after a page.
        <Sentinel key={groups.length} onVisible={props.onLoadMore} label={props.loadingMore ? texts.loading : null} />
      )}
      {props.moreRows === "button" && (
        <div className="flex justify-center p-3">
          <button
            type="button"
            disabled={props.loadingMore}
            onClick={props.onLoadMore}
            className="flex items-center gap-2 rounded-lg border border-line px-4 py-2 text-sm text-ink hover:bg-surface-muted disabled:opacity-60"
          >
            {props.loadingMore && <LoaderCircle size={14} className="animate-spin" aria-hidden />}
            {props.loadingMore ? texts.loading : texts.loadMore}
          </button>
        </div>
      )}
    </div>
  );
}
