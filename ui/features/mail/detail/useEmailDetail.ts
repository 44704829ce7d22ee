import { useEffect, useRef } from "react";
import { useApiQuery } from "@/core/data";
import { useLanguage } from "@/core/i18n";
import { getDealByCustomerEmail, type Deal } from "@/features/deals";
import { getAttachments, getEmail, getEmailThread, getQuickActions, type Email, type EmailAttachment, type QuickAction } from "../api";
import { mailKeys } from "../queryKeys";
import { answerFor, loadMatches, type EmailMatches } from "./matches";
import { mergeDetail } from "./mergeDetail";
import { conversationOf, type Conversation } from "./thread/threadModel";

interface UseEmailDetailOptions {
  email: Email | null;
  openedEmailId: string | null;
  onDetailLoaded: (detail: Email) => void;
  onNotFound: () => void;
  /** The deal lookup belongs to the CRM features. */
  showCrm: boolean;
}

export interface EmailDetailState {
  /** The row merged with its detail record, or the detail alone for an e-mail opened by id. */
  shown: Email | null;
  loadingBody: boolean;
  /** Waiting for the detail of an e-mail opened by id alone. */
  loadingOpenedById: boolean;
  conversation: Conversation | null;
  loadingThread: boolean;
  matches: EmailMatches | undefined;
  loadingMatches: boolean;
  /** None while loading; the fallback pair after a failure. */
  quickActions: QuickAction[] | undefined;
  quickActionsFailed: boolean;
  attachments: EmailAttachment[];
  /** The deal of the sender's customer, when CRM features are shown and one exists. */
  linkedDeal: Deal | null;
}

const warn = (what: string) => (error: unknown) => console.warn(`[EmailDetail] ${what}:`, error);

/** Everything the pane loads for the selected e-mail; answers for an earlier selection are dropped. */
export function useEmailDetail({ email, openedEmailId, onDetailLoaded, onNotFound, showCrm }: UseEmailDetailOptions): EmailDetailState {
  const { language } = useLanguage();
  const openedByIdAlone = openedEmailId !== null && email === null;
  const detailQuery = useApiQuery({
    queryKey: mailKeys.email(openedEmailId),
    queryFn: (signal) => getEmail(openedEmailId ?? "", signal),
    enabled: openedEmailId !== null,
    onError: (error) => {
      warn("detail")(error);
      if (openedByIdAlone) onNotFound();
    },
  });
  const detail = detailQuery.data?.id === openedEmailId ? detailQuery.data : undefined;
  const onDetailLoadedRef = useRef(onDetailLoaded);
  onDetailLoadedRef.current = onDetailLoaded;
  useEffect(() => {
    if (detail) onDetailLoadedRef.current(detail);
  }, [detail]);

  const shown = email && detail?.id === email.id ? mergeDetail(email, detail) : (email ?? detail ?? null);
  const selectedId = shown?.id;
  const opened = shown !== null && openedEmailId === shown.id;
  const detailSettled = opened && !detailQuery.loading;

  const threadId = opened ? shown?.thread_id : undefined;
  const threadQuery = useApiQuery({
    queryKey: mailKeys.thread(selectedId),
    queryFn: async (signal) => ({ emailId: selectedId ?? "", thread: await getEmailThread(selectedId ?? "", signal) }),
    enabled: threadId !== undefined,
    onError: warn("thread"),
  });
  const thread = answerFor(selectedId, threadQuery.data)?.thread;

  // The matches need the full body, so they start once the detail has answered (or failed).
  const matchSource = useRef(shown);
  matchSource.current = shown;
  const matchesQuery = useApiQuery({
    queryKey: mailKeys.matches(selectedId),
    queryFn: (signal) => loadMatches(matchSource.current ?? { id: "", subject: "" }, signal),
    enabled: detailSettled,
  });

  const actionsQuery = useApiQuery({
    queryKey: mailKeys.quickActions(selectedId, language),
    queryFn: async (signal) => ({ emailId: selectedId ?? "", actions: await getQuickActions(selectedId ?? "", signal) }),
    enabled: selectedId !== undefined,
    onError: warn("quick actions"),
  });
  const attachmentsQuery = useApiQuery({
    queryKey: mailKeys.attachments(selectedId),
    queryFn: async (signal) => ({ emailId: selectedId ?? "", attachments: await getAttachments(selectedId ?? "", signal) }),
    enabled: selectedId !== undefined,
    onError: warn("attachments"),
  });

  // Looked up by the detail's sender address, so only once the detail has answered.
  const senderAddress = opened && detail ? detail.from_email.trim() : undefined;
  const dealQuery = useApiQuery({
    queryKey: mailKeys.linkedDeal(selectedId),
    queryFn: async (signal) => ({ emailId: selectedId ?? "", deal: await getDealByCustomerEmail(senderAddress ?? "", signal) }),
    enabled: showCrm && Boolean(senderAddress),
    onError: warn("deal"),
  });

  const actionsAnswer = answerFor(selectedId, actionsQuery.data);
  const actionsFailed = !actionsQuery.loading && actionsQuery.error !== undefined;
  return {
    shown,
    loadingBody: opened && detailQuery.loading && !detail,
    loadingOpenedById: openedByIdAlone && detailQuery.loading,
    conversation: thread && shown ? conversationOf(thread, shown.id) : null,
    loadingThread: threadId !== undefined && threadQuery.loading,
    matches: answerFor(selectedId, matchesQuery.data),
    loadingMatches: opened && (!detailSettled || matchesQuery.loading),
    quickActions: actionsFailed ? undefined : actionsAnswer?.actions,
    quickActionsFailed: actionsFailed,
    attachments: answerFor(selectedId, attachmentsQuery.data)?.attachments ?? [],
    linkedDeal: (showCrm && answerFor(selectedId, dealQuery.data)?.deal) || null,
  };
}
