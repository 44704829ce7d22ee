import { useCallback, useRef, useState } from "react";
import { useApiQuery } from "@/core/data";
import { getEmails, getFolderEmails, type Email, type MailFolder } from "../api";
import { mailKeys } from "../queryKeys";
import type { InboxFilters } from "./inboxFilters";
import {
  PAGE_SIZE,
  REFRESH_INTERVAL_MS,
  applyClientFilters,
  folderArgument,
  folderEmailToRow,
  needsLiveFolderRead,
  pageHasMore,
  type InboxTab,
} from "./paging";

export interface InboxListRequest {
  searchText: string;
  tab: InboxTab;
  filters: InboxFilters;
  folder: MailFolder | null;
  /** False while an AI search result is shown: the list is neither loaded nor refreshed. */
  enabled: boolean;
  noSubject: string;
  onError: (error: unknown) => void;
}

export interface InboxListPage {
  rows: Email[];
  page: number;
  hasMore: boolean;
  /** Identifies what the page was loaded for; a refresh keeps it, a new search or filter changes it. */
  listKey: string;
  /** New for every first page that arrives; kept by appended pages and local changes. */
  loadId: number;
}

let lastLoadId = 0;

async function loadPage(request: InboxListRequest, page: number, listKey: string, signal?: AbortSignal): Promise<InboxListPage> {
  const { filters, folder } = request;
  const serviceRows = await getEmails(page, PAGE_SIZE, {
    searchQuery: request.searchText,
    excludeLabels: filters.excludeLabels,
    tags: filters.includeTags,
    folder: folderArgument(folder),
    sortBy: filters.sortBy,
    sortOrder: filters.sortOrder,
    unreadFirst: filters.unreadFirst,
    signal,
  });
  let rows = serviceRows;
  if (page === 1 && folder && needsLiveFolderRead(serviceRows, folder)) {
    try {
      const live = await getFolderEmails(folder.id, folder.type, folder.provider, PAGE_SIZE, signal);
      const now = new Date();
      rows = live.map((result) => folderEmailToRow(result, now, request.noSubject));
    } catch (error) {
      console.warn("[Inbox] live folder read failed:", error);
    }
  }
  return {
    rows: applyClientFilters(rows, request.tab, filters.hasDraftOnly),
    page,
    hasMore: pageHasMore(serviceRows.length),
    listKey,
    loadId: ++lastLoadId,
  };
}

export interface InboxList {
  page: InboxListPage | undefined;
  emails: Email[];
  loading: boolean;
  loadingMore: boolean;
  hasMore: boolean;
  listError: unknown;
  loadMore: () => Promise<void>;
  reload: () => Promise<void>;
  reloadIfIdle: () => Promise<void>;
  /** Changes rows in place (mark read, merge a detail); `null` removes the row. */
  updateEmail: (id: string, change: ((email: Email) => Email) | null) => void;
}

/**
 * The list of the inbox: first page on every change, further pages appended, a 5-minute refresh.
 * Each list view (search, tab, filters, folder) is its own cache entry, so going back to one
 * shows its rows at once while they are asked for again.
 */
export function useInboxList(request: InboxListRequest): InboxList {
  const requestRef = useRef(request);
  requestRef.current = request;
  const { filters, folder, tab, searchText } = request;
  const listKey = JSON.stringify([searchText, tab, filters, folder?.id ?? null, folder?.type ?? null]);

  const query = useApiQuery({
    queryKey: mailKeys.list(listKey),
    queryFn: (signal) => loadPage(requestRef.current, 1, listKey, signal),
    enabled: request.enabled,
    pollInterval: REFRESH_INTERVAL_MS,
    onError: (error) => requestRef.current.onError(error),
  });
  const { data, setData } = query;

  const [loadingMore, setLoadingMore] = useState(false);
  const loadingMoreRef = useRef(false);
  const loadIdRef = useRef(data?.loadId);
  loadIdRef.current = data?.loadId;

  const loadMore = useCallback(async () => {
    if (!data || !data.hasMore || loadingMoreRef.current || query.loading) return;
    const startedFor = data.loadId;
    loadingMoreRef.current = true;
    setLoadingMore(true);
    try {
      const next = await loadPage(requestRef.current, data.page + 1, data.listKey);
      // A first page that arrived meanwhile replaced the list this page belonged to.
      setData((current) =>
        current && current.loadId === startedFor
          ? { ...current, rows: [...current.rows, ...next.rows], page: next.page, hasMore: next.hasMore }
          : current,
      );
    } catch (error) {
      if (startedFor === loadIdRef.current) requestRef.current.onError(error);
    } finally {
      loadingMoreRef.current = false;
      setLoadingMore(false);
    }
  }, [data, query.loading, setData]);

  const updateEmail = useCallback(
    (id: string, change: ((email: Email) => Email) | null) => {
      setData((current) => {
        if (!current) return current;
        const rows = change
          ? current.rows.map((row) => (row.id === id ? change(row) : row))
          : current.rows.filter((row) => row.id !== id);
        return { ...current, rows };
      });
    },
    [setData],
  );

  const failed = query.error !== undefined;
  return {
    page: failed ? undefined : data,
    emails: failed || !data ? [] : data.rows,
    loading: query.loading,
    loadingMore,
    hasMore: failed ? false : (data?.hasMore ?? true),
    listError: query.error,
    loadMore,
    reload: query.reload,
    reloadIfIdle: query.reloadIfIdle,
    updateEmail,
  };
}
