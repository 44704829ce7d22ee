import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { ToastApi } from "@/frame/toast";
import { archiveEmail, deleteEmail, markEmailAsRead, type Email } from "../api";
import { mergeDetail } from "../detail/mergeDetail";
import type { InboxTextSet } from "../texts";
import { emailRowId, type RowActions } from "./EmailRow";
import type { ContextMenuChoice } from "./RowContextMenu";
import type { ThreadGroup } from "./threadGroups";
import type { InboxList } from "./useInboxList";
import type { InboxSearch } from "./useInboxSearch";

interface InboxRowsInput {
  groups: ThreadGroup[];
  list: InboxList;
  search: InboxSearch;
  routeEmailId: string | undefined;
  searchResultShown: boolean;
  /** The trash is shown: a delete there is for good and is asked about first. */
  inTrash: boolean;
  onToggleThread: (threadId: string) => void;
  texts: InboxTextSet;
  toast: ToastApi;
}

interface ContextMenuState {
  email: Email;
  index: number;
  x: number;
  y: number;
}

const markRead = (email: Email): Email => ({ ...email, is_read: true });

/** The list asked the pane to open an e-mail straight into replying or forwarding. */
export interface PaneIntent {
  emailId: string;
  mode: "composing" | "forwarding";
  /** Tells two requests for the same e-mail apart. */
  serial: number;
}

/** Focus, selection, opening, archive and delete over the rows as they are displayed. */
export function useInboxRows({ groups, list, search, routeEmailId, searchResultShown, inTrash, onToggleThread, texts, toast }: InboxRowsInput) {
  const [focusedIndex, setFocusedIndex] = useState(-1);
  const [selectedEmail, setSelectedEmail] = useState<Email | null>(null);
  const [openedEmailId, setOpenedEmailId] = useState<string | null>(null);
  const [contextMenu, setContextMenu] = useState<ContextMenuState | null>(null);
  const [pendingDelete, setPendingDelete] = useState<Email | null>(null);
  const [paneIntent, setPaneIntent] = useState<PaneIntent | null>(null);
  const intentSerial = useRef(0);
  const scrollRef = useRef<HTMLDivElement>(null);

  // Handlers read the latest values through one ref, so the row actions keep their identity
  // and a key press redraws two rows, not the whole list.
  const state = useRef({ groups, focusedIndex, selectedEmail, openedEmailId, contextMenu, list, search, texts, toast, inTrash });
  state.current = { groups, focusedIndex, selectedEmail, openedEmailId, contextMenu, list, search, texts, toast, inTrash };

  const selectFirst = useCallback((shownGroups: ThreadGroup[]) => {
    const first = shownGroups[0]?.latest_email ?? null;
    setFocusedIndex(first ? 0 : -1);
    setSelectedEmail(first);
  }, []);

  const clearSelection = useCallback(() => {
    setFocusedIndex(-1);
    setSelectedEmail(null);
    setOpenedEmailId(null);
    setContextMenu(null);
  }, []);

  const changeEverywhere = useCallback((id: string, change: ((email: Email) => Email) | null) => {
    state.current.list.updateEmail(id, change);
    state.current.search.updateResult(id, change);
  }, []);

  /** Opens an e-mail in the detail pane; a click also marks it read. */
  const openEmail = useCallback(
    (email: Email, markAsRead: boolean) => {
      // Another e-mail opens for reading, whatever was asked for the previous one.
      setPaneIntent((current) => (current && current.emailId !== email.id ? null : current));
      if (email.id !== state.current.openedEmailId) {
        setSelectedEmail(email);
        setOpenedEmailId(email.id);
      }
      if (markAsRead && !email.is_read) {
        changeEverywhere(email.id, markRead);
        setSelectedEmail(markRead(email));
        markEmailAsRead(email.id).catch((error) => console.warn("[Inbox] mark as read failed:", error));
      }
    },
    [changeEverywhere],
  );

  const removeEmail = useCallback(
    (email: Email, kind: "archive" | "delete", confirmed = false) => {
      const { texts: currentTexts, toast: currentToast, selectedEmail: selected } = state.current;
      if (kind === "delete" && state.current.inTrash && !confirmed) {
        setContextMenu(null);
        setPendingDelete(email);
        return;
      }
      changeEverywhere(email.id, null);
      if (selected?.id === email.id) {
        setSelectedEmail(null);
        setOpenedEmailId(null);
      }
      setContextMenu(null);
      currentToast.success(kind === "archive" ? currentTexts.emailArchived : currentTexts.emailDeleted);
      // The row stays removed even when the service call fails.
      (kind === "archive" ? archiveEmail : deleteEmail)(email.id).catch((error) =>
        console.warn(`[Inbox] ${kind} failed:`, error),
      );
    },
    [changeEverywhere],
  );

  const moveFocus = useCallback((step: 1 | -1) => {
    const { groups: shownGroups, focusedIndex: current } = state.current;
    if (shownGroups.length === 0) return;
    const next = Math.min(shownGroups.length - 1, Math.max(0, current + step));
    setFocusedIndex(next);
    document.getElementById(emailRowId(next))?.scrollIntoView?.({ block: "nearest", behavior: "smooth" });
  }, []);

  const openFocused = useCallback(() => {
    const group = state.current.groups[state.current.focusedIndex];
    if (group) openEmail(group.latest_email, false);
  }, [openEmail]);

  const handleDetailLoaded = useCallback((detail: Email) => {
    setSelectedEmail((current) => (current?.id === detail.id ? mergeDetail(current, detail) : (current ?? detail)));
  }, []);

  const closeContextMenu = useCallback(() => setContextMenu(null), []);

  const answerPendingDelete = useCallback(
    (yes: boolean) => {
      const email = pendingDelete;
      setPendingDelete(null);
      if (yes && email) removeEmail(email, "delete", true);
    },
    [pendingDelete, removeEmail],
  );

  const requestPane = useCallback((emailId: string, mode: PaneIntent["mode"]) => {
    intentSerial.current += 1;
    setPaneIntent({ emailId, mode, serial: intentSerial.current });
  }, []);

  /** The R key: reply to the selected e-mail. */
  const replySelected = useCallback(() => {
    const email = state.current.selectedEmail;
    if (!email) return;
    openEmail(email, true);
    requestPane(email.id, "composing");
  }, [openEmail, requestPane]);

  const handleContextChoice = useCallback(
    (choice: ContextMenuChoice) => {
      const menu = state.current.contextMenu;
      if (!menu) return;
      const { texts: currentTexts, toast: currentToast } = state.current;
      setContextMenu(null);
      if (choice === "archive" || choice === "delete") removeEmail(menu.email, choice);
      else if (choice === "snooze") currentToast.info(currentTexts.snoozeComingSoon);
      else if (choice === "markUnread") currentToast.info(currentTexts.markUnreadComingSoon);
      else {
        // Reply and forward open the row with the composer or the forward panel already open.
        setFocusedIndex(menu.index);
        openEmail(menu.email, true);
        requestPane(menu.email.id, choice === "reply" ? "composing" : "forwarding");
      }
    },
    [openEmail, removeEmail, requestPane],
  );

  const actions = useMemo<RowActions>(
    () => ({
      onOpen: (group, index) => {
        setFocusedIndex(index);
        openEmail(group.latest_email, true);
      },
      onOpenChild: (email) => openEmail(email, true),
      onToggleThread,
      onArchive: (email) => removeEmail(email, "archive"),
      onDelete: (email) => removeEmail(email, "delete"),
      onSnooze: () => state.current.toast.info(state.current.texts.snoozeComingSoon),
      onContextMenu: (email, index, x, y) => setContextMenu({ email, index, x, y }),
    }),
    [openEmail, removeEmail, onToggleThread],
  );

  // A newly arrived first page selects its first row; a refresh of the same list keeps the
  // user's selection while that e-mail is still there.
  const lastPage = useRef<{ loadId: number; listKey: string } | null>(null);
  const page = list.page;
  // Before paint, so the new list never shows without its selection.
  useLayoutEffect(() => {
    if (!page || page.page !== 1 || lastPage.current?.loadId === page.loadId) return;
    const refresh = lastPage.current?.listKey === page.listKey;
    lastPage.current = { loadId: page.loadId, listKey: page.listKey };
    if (searchResultShown) return;
    const selected = state.current.selectedEmail;
    const keptIndex = selected ? groups.findIndex((group) => group.emails.some((email) => email.id === selected.id)) : -1;
    if (refresh && keptIndex >= 0) {
      setFocusedIndex(keptIndex);
      return;
    }
    selectFirst(groups);
    if (!refresh) scrollRef.current?.scrollTo?.({ top: 0 });
  }, [page, groups, searchResultShown, selectFirst]);

  // Deep link to /inbox/{id}: once the list has loaded, open that e-mail.
  const handledDeepLink = useRef<string | null>(null);
  useLayoutEffect(() => {
    if (!routeEmailId || list.loading || !page || handledDeepLink.current === routeEmailId) return;
    handledDeepLink.current = routeEmailId;
    if (state.current.selectedEmail?.id === routeEmailId && state.current.openedEmailId === routeEmailId) return;
    const index = groups.findIndex((group) => group.emails.some((email) => email.id === routeEmailId));
    if (index >= 0) {
      const email = groups[index].emails.find((candidate) => candidate.id === routeEmailId) as Email;
      setFocusedIndex(index);
      openEmail(email, true);
    } else if (groups.length > 0) {
      setSelectedEmail(null);
      setOpenedEmailId(routeEmailId);
    }
  }, [routeEmailId, list.loading, page, groups, openEmail]);

  // Rows removed under the focus: keep it on a row that exists.
  useEffect(() => {
    if (focusedIndex >= groups.length) setFocusedIndex(groups.length - 1);
  }, [focusedIndex, groups.length]);

  return {
    paneIntent,
    replySelected,
    focusedIndex,
    selectedEmail,
    openedEmailId,
    contextMenu,
    scrollRef,
    actions,
    selectFirst,
    clearSelection,
    moveFocus,
    openFocused,
    removeEmail,
    handleDetailLoaded,
    handleContextChoice,
    closeContextMenu,
    pendingDelete,
    answerPendingDelete,
  };
}
