import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useNavigate, useParams, useSearchParams } from "react-router-dom";
import { FileCheck2, Trash2 } from "lucide-react";
import { ConfirmDialog } from "@/core/dialogs/ConfirmDialog";
import { commonTexts, fillPlaceholders, useLanguage, useTexts } from "@/core/i18n";
import { useApiQuery } from "@/core/data";
import { INBOX_SEARCH_FIELD_ID, REVIEW_DRAFTS_PARAMETER } from "@/frame/commands";
import { useGlobalRefresh } from "@/frame/globalRefresh";
import { useToast } from "@/frame/toast";
import { SyncStatusBanner } from "@/features/account";
import { getEmailFolders, getEmailLabels, type MailFolder } from "../api";
import { EmailDetailPane } from "../detail/EmailDetailPane";
import { mailKeys } from "../queryKeys";
import { DraftReviewModal } from "../review/DraftReviewModal";
import { reviewTexts } from "../review/texts";
import { filterTexts, inboxTexts } from "../texts";
import { EmailList, type EmptyReason } from "./EmailList";
import { folderDisplayName } from "./folderDisplay";
import { systemFolderNames } from "./FolderPopover";
import { InboxToolbar } from "./InboxToolbar";
import { DEFAULT_INBOX_FILTERS, type InboxFilters } from "./inboxFilters";
import { ListPaneResizer, LIST_WIDTH_START } from "./ListPaneResizer";
import { MailboxNotConnected } from "./MailboxNotConnected";
import { moreRowsControl, type InboxTab } from "./paging";
import { RowContextMenu } from "./RowContextMenu";
import { SearchResultBanner } from "./SearchResultBanner";
import type { SearchCommand } from "./searchModel";
import { groupIntoThreads } from "./threadGroups";
import { useInboxKeyboard } from "./useInboxKeyboard";
import { useInboxList } from "./useInboxList";
import { useInboxRows } from "./useInboxRows";
import { useDraftReviewQueue } from "./useDraftReviewQueue";
import { useInboxSearch } from "./useInboxSearch";
import { useMailboxConnection } from "./useMailboxConnection";

function errorMessage(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  const detail = (error as { detail?: unknown } | null)?.detail;
  return typeof detail === "string" && detail ? detail : fallback;
}

/** The inbox: the list of classified mail on the left, the chosen e-mail on the right. */
export function InboxScreen() {
  const { id: routeEmailId } = useParams();
  const navigate = useNavigate();
  const { language } = useLanguage();
  const texts = useTexts(inboxTexts);
  const common = useTexts(commonTexts);
  const toast = useToast();
  const review = useTexts(reviewTexts);
  const listReloadRef = useRef<() => void>(() => {});
  // A finished sync has brought mail: show it at once.
  const connection = useMailboxConnection(() => listReloadRef.current());
  const draftReview = useDraftReviewQueue({
    onLoadFailed: (error) => toast.handleApiError(error, review.failedToLoadDrafts),
    onNothingToReview: () => toast.info(review.noDraftsReady),
  });

  // The command palette asks for the review through the address.
  const [searchParams, setSearchParams] = useSearchParams();
  const reviewAsked = searchParams.has(REVIEW_DRAFTS_PARAMETER);
  const { start: startReview } = draftReview;
  useEffect(() => {
    if (!reviewAsked) return;
    setSearchParams((params) => {
      params.delete(REVIEW_DRAFTS_PARAMETER);
      return params;
    }, { replace: true });
    void startReview();
  }, [reviewAsked, setSearchParams, startReview]);

  const [searchText, setSearchText] = useState("");
  const [tab, setTab] = useState<InboxTab>("all");
  const [filters, setFilters] = useState<InboxFilters>(DEFAULT_INBOX_FILTERS);
  const [folder, setFolder] = useState<MailFolder | null>(null);
  const [expandedThreads, setExpandedThreads] = useState<ReadonlySet<string>>(new Set());
  const [listWidth, setListWidth] = useState(LIST_WIDTH_START);
  const [syncSeen, setSyncSeen] = useState(false);
  if (connection.syncing && !syncSeen) setSyncSeen(true);

  const labels = useApiQuery({
    queryKey: mailKeys.labels,
    queryFn: getEmailLabels,
    onError: (error) => console.warn("[Inbox] labels:", error),
  });
  const folders = useApiQuery({
    queryKey: mailKeys.folders,
    queryFn: getEmailFolders,
    onError: (error) => console.warn("[Inbox] folders:", error),
  });

  const rowsRef = useRef<ReturnType<typeof useInboxRows> | null>(null);
  const search = useInboxSearch({
    onAiSearchFailed: (error) =>
      toast.error(fillPlaceholders(texts.aiSearchFailed, { message: errorMessage(error, filterTexts.unknownError) })),
    onMailboxSearchFailed: () => toast.error(texts.mailboxSearchFailed),
    onResults: (results) => rowsRef.current?.selectFirst(groupIntoThreads(results, expandedThreads)),
  });
  const searchResultShown = search.smartResults !== null || search.mailboxResults !== null;

  const list = useInboxList({
    searchText,
    tab,
    filters,
    folder,
    enabled: search.smartResults === null && connection.connected !== false,
    noSubject: texts.noSubject,
    onError: (error) => toast.handleApiError(error, texts.failedToLoadEmails),
  });

  listReloadRef.current = () => {
    void list.reloadIfIdle();
    draftReview.reload();
  };

  const shown = search.smartResults ?? search.mailboxResults ?? list.emails;
  const groups = useMemo(() => groupIntoThreads(shown, expandedThreads), [shown, expandedThreads]);

  const toggleThread = useCallback((threadId: string) => {
    setExpandedThreads((current) => {
      const next = new Set(current);
      if (!next.delete(threadId)) next.add(threadId);
      return next;
    });
  }, []);

  const rows = useInboxRows({
    groups,
    list,
    search,
    routeEmailId,
    searchResultShown,
    inTrash: folder?.type === "trash",
    onToggleThread: toggleThread,
    texts,
    toast,
  });
  rowsRef.current = rows;

  useGlobalRefresh(() => {
    if (search.smartResults === null) void list.reloadIfIdle();
    draftReview.reload();
  });

  const handleSearchChange = (text: string) => {
    setSearchText(text);
    if (text === "" || searchResultShown) search.clearResults();
  };

  const handleSearchCommand = (command: SearchCommand) => {
    if (command.kind === "ai") void search.runAiSearch(command.text);
    else if (command.kind === "mailbox") void search.runMailboxSearch(command.text, filters, folder);
    else if (command.kind === "plain") handleSearchChange(command.query);
  };

  const leaveSearch = useCallback(() => {
    search.clearResults();
    setSearchText("");
  }, [search]);

  const handleFolderChange = (chosen: MailFolder | null) => {
    setFolder(chosen);
    rows.clearSelection();
  };

  useInboxKeyboard(
    {
      focusSearch: () => document.getElementById(INBOX_SEARCH_FIELD_ID)?.focus(),
      moveFocus: rows.moveFocus,
      openFocused: rows.openFocused,
      archiveSelected: () => rows.selectedEmail && rows.removeEmail(rows.selectedEmail, "archive"),
      deleteSelected: () => rows.selectedEmail && rows.removeEmail(rows.selectedEmail, "delete"),
      replySelected: rows.replySelected,
      escape: () => {
        rows.clearSelection();
        if (searchResultShown) leaveSearch();
      },
    },
    connection.connected !== false,
  );

  const notConnected = connection.connected === false;
  const emptyReason: EmptyReason = searchResultShown
    ? { kind: "search" }
    : folder
      ? { kind: "folder", name: folderDisplayName(folder, systemFolderNames(texts)) }
      : { kind: "inbox" };

  return (
    <div className="flex h-full min-h-0 flex-col bg-surface text-ink">
      <header className="flex items-start gap-4 px-6 pt-5 pb-3">
        <div className="min-w-0 flex-1">
          <h1 className="font-display text-2xl font-semibold">{texts.pageTitle}</h1>
          <p className="text-sm text-ink-muted">{texts.pageSubtitle}</p>
        </div>
        {!notConnected && draftReview.readyCount !== undefined && draftReview.readyCount > 0 && (
          <button
            type="button"
            onClick={() => void draftReview.start()}
            className="mt-1 inline-flex shrink-0 items-center gap-2 rounded-lg bg-accent-600 px-3.5 py-2 text-sm font-semibold text-white shadow-sm transition-colors duration-150 hover:bg-accent-700 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500"
          >
            <FileCheck2 size={16} aria-hidden />
            {fillPlaceholders(review.reviewDraftsCount, { count: draftReview.readyCount })}
          </button>
        )}
      </header>
      <InboxToolbar
        disabled={notConnected}
        searchText={searchText}
        onSearchChange={handleSearchChange}
        onSearchCommand={handleSearchCommand}
        search={search}
        searchResultShown={searchResultShown}
        filters={filters}
        onFiltersChange={setFilters}
        tab={tab}
        onTabChange={setTab}
        availableLabels={labels.data?.labels ?? []}
        availableTags={labels.data?.tags ?? []}
        folders={folders.data ?? []}
        foldersLoaded={!folders.loading}
        folder={folder}
        onFolderChange={handleFolderChange}
        language={language}
        texts={texts}
      />
      {notConnected ? (
        <MailboxNotConnected texts={texts} onConnect={() => navigate("/integrations")} />
      ) : (
        <>
          {(connection.syncing || syncSeen) && <SyncStatusBanner syncing={connection.syncing} />}
          <div className="flex min-h-0 flex-1 border-t border-line">
            <section className="flex min-h-0 shrink-0 flex-col" style={{ width: listWidth }}>
              <SearchResultBanner search={search} texts={texts} onLeave={leaveSearch} />
              <div ref={rows.scrollRef} className="min-h-0 flex-1 overflow-y-auto">
                <EmailList
                  groups={groups}
                  focusedIndex={rows.focusedIndex}
                  selectedId={rows.selectedEmail?.id ?? null}
                  showPlaceholders={list.loading && shown.length === 0 && !searchResultShown}
                  listError={!list.loading && !searchResultShown && list.listError !== undefined ? errorMessage(list.listError, texts.failedToLoadEmails) : null}
                  emptyReason={emptyReason}
                  moreRows={list.loading ? "none" : moreRowsControl(list.emails.length, list.hasMore, searchResultShown)}
                  loadingMore={list.loadingMore}
                  language={language}
                  texts={texts}
                  actions={rows.actions}
                  onLoadMore={() => void list.loadMore()}
                  onRetry={() => void list.reload()}
                />
              </div>
            </section>
            <ListPaneResizer width={listWidth} onWidthChange={setListWidth} label={texts.resizeList} />
            <section className="min-w-0 flex-1 bg-surface">
              <EmailDetailPane
                email={rows.selectedEmail}
                openedEmailId={rows.openedEmailId}
                onDetailLoaded={rows.handleDetailLoaded}
                onNotFound={() => toast.error(texts.emailNotFound)}
                intent={rows.paneIntent}
              />
            </section>
          </div>
        </>
      )}
      <ConfirmDialog
        open={rows.pendingDelete !== null}
        icon={Trash2}
        title={texts.deletePermanentlyTitle}
        description={texts.deletePermanentlyText}
        cancelLabel={common.cancel}
        confirmLabel={texts.deletePermanently}
        onAnswer={rows.answerPendingDelete}
      />
      <DraftReviewModal
        open={draftReview.open}
        entries={draftReview.entries}
        loading={draftReview.loading}
        onClose={draftReview.close}
        onCompleted={draftReview.close}
      />
      {rows.contextMenu && (
        <RowContextMenu
          x={rows.contextMenu.x}
          y={rows.contextMenu.y}
          texts={texts}
          onChoose={rows.handleContextChoice}
          onClose={rows.closeContextMenu}
        />
      )}
    </div>
  );
}
