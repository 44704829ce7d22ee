import type { Email, FolderEmail, MailFolder } from "../api";

export const PAGE_SIZE = 50;
/** From this many rows on, a button loads the next page instead of scrolling. */
export const AUTO_LOAD_LIMIT = 300;
export const REFRESH_INTERVAL_MS = 300_000;
export const INTEGRATION_CHECK_INTERVAL_MS = 60_000;
/** The integration check while a mailbox sync runs (the pace of the program's other sync flags). */
export const SYNCING_CHECK_INTERVAL_MS = 5_000;
export const MAILBOX_SEARCH_LIMIT = 100;
export const SMART_SEARCH_LIMIT = 50;

export type InboxTab = "all" | "mine" | "organisation";

/** The `folder` value of the list query: the folder's type, a custom folder's id, else "inbox". */
export function folderArgument(folder: MailFolder | null): string {
  if (!folder) return "inbox";
  return folder.type === "custom" ? folder.id : folder.type;
}

/** The filters the service does not apply: the organisation tab and "drafts only". */
export function applyClientFilters(rows: readonly Email[], tab: InboxTab, hasDraftOnly: boolean): Email[] {
  return rows.filter(
    (row) => (tab !== "organisation" || Boolean(row.organization_id)) && (!hasDraftOnly || row.has_draft),
  );
}

/** A full page means there may be more; counted before the client-side filters. */
export function pageHasMore(serviceRowCount: number): boolean {
  return serviceRowCount === PAGE_SIZE;
}

/** An empty folder other than the inbox or sent mail is read live from the mailbox. */
export function needsLiveFolderRead(serviceRows: readonly unknown[], folder: MailFolder | null): boolean {
  return serviceRows.length === 0 && folder !== null && folder.type !== "inbox" && folder.type !== "sent";
}

export function folderEmailToRow(result: FolderEmail, now: Date, noSubject: string): Email {
  return {
    id: result.id,
    subject: result.subject || noSubject,
    from_email: result.from || "Unknown",
    from_name: result.from_name,
    received_at: result.received_at || now.toISOString(),
    is_read: result.is_read,
    provider: result.provider,
    summary: result.snippet,
    has_draft: false,
    is_replied: false,
    labels: [],
  };
}

export type MoreRowsControl = "sentinel" | "button" | "none";

/** Below 300 rows a sentinel loads on scroll; from 300 on a "Load more" button takes over. */
export function moreRowsControl(rowCount: number, hasMore: boolean, searchResultShown: boolean): MoreRowsControl {
  if (!hasMore || searchResultShown) return "none";
  return rowCount >= AUTO_LOAD_LIMIT ? "button" : "sentinel";
}
