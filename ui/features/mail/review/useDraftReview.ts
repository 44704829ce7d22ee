import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { useApiQuery, useQueryClient } from "@/core/data";
import {
  createDraft,
  deleteAllDrafts,
  generateEmailDraft,
  getReplyLanguage,
  sendDraft,
  submitDraftFeedback,
  updateReplyLanguage,
  type ContextEmail,
  type FaqMatch,
  type KnowledgeMatch,
  type ReplyLanguage,
  type WebsiteMatch,
} from "../api";
import type { GenerationKind } from "../composer/generationRequest";
import { DRAFT_SENT_EVENT } from "../composer/useDraftComposer";
import { useDraftHistory } from "../composer/useDraftHistory";
import { useDraftParagraphs } from "../composer/useDraftParagraphs";
import { fillPlaceholders } from "@/core/i18n";
import { composerKeys, mailKeys } from "../queryKeys";
import { TEMP_DRAFT_ID, clampIndex, nextIndex, remainingCount, sendAllQueue, startingTexts, type ReviewEntry, type ReviewStatus } from "./reviewModel";
import { reviewGenerationRequest } from "./reviewRequest";
import { sendEntries, sendReviewEntry, type ReviewSendCalls, type StoredText } from "./reviewSend";
import type { ReviewTextSet } from "./texts";

export const COMPLETED_DELAY_MS = 500;
/** Typing is kept for its entry this long after the last keystroke. */
export const KEEP_EDIT_DELAY_MS = 150;

export type ReviewConfirmation = "sendAll" | "deleteAll" | "deleteOne" | null;

interface ToolChoices {
  faq: FaqMatch | null;
  knowledge: KnowledgeMatch | null;
  website: WebsiteMatch | null;
}
const noChoices: ToolChoices = { faq: null, knowledge: null, website: null };

export interface DraftReviewInput {
  entries: readonly ReviewEntry[];
  startIndex?: number;
  texts: ReviewTextSet;
  onCompleted: () => void;
}

const sendCalls: ReviewSendCalls = {
  createDraft: (emailId, text) => createDraft(emailId, text, 0.85),
  sendDraft: (draftId) => sendDraft(draftId),
};

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** The review dialog's state: the entry shown, each entry's kept text and status, and the actions. */
export function useDraftReview(input: DraftReviewInput) {
  const { entries } = input;
  const queryClient = useQueryClient();
  const [index, setIndex] = useState(() => clampIndex(input.startIndex, entries.length));
  const [keptTexts, setKeptTexts] = useState<Record<string, string>>(() => startingTexts(entries));
  const [statuses, setStatuses] = useState<Record<string, ReviewStatus | undefined>>({});
  const [failures, setFailures] = useState<Record<string, string | undefined>>({});
  const [error, setError] = useState<string | null>(null);
  const [generating, setGenerating] = useState(false);
  const [sending, setSending] = useState(false);
  const [saving, setSaving] = useState(false);
  const [bulkRunning, setBulkRunning] = useState(false);
  const [editing, setEditing] = useState(false);
  const [replyLanguage, setReplyLanguage] = useState<ReplyLanguage>("auto");
  const [choices, setChoices] = useState<ToolChoices>(noChoices);
  const [openList, setOpenList] = useState<string | null>(null);
  const [contextEmails, setContextEmails] = useState<ContextEmail[]>([]);
  const [confirmation, setConfirmation] = useState<ReviewConfirmation>(null);

  const current: ReviewEntry | undefined = entries[index];
  // The history starts from the first entry shown; moving to another entry resets it explicitly.
  const [historySeed] = useState(() => current?.draft_text ?? "");
  const history = useDraftHistory(historySeed);
  const paragraphs = useDraftParagraphs({
    history,
    targetId: current?.email_id ?? "",
    replyLanguage,
    onStart: () => setError(null),
    logTag: "DraftReview",
  });

  // Handlers run between renders: they read the newest values here.
  const latest = useRef({ input, index, current, keptTexts, statuses, replyLanguage, contextEmails, generating, sending, bulkRunning });
  useLayoutEffect(() => {
    latest.current = { input, index, current, keptTexts, statuses, replyLanguage, contextEmails, generating, sending, bulkRunning };
  });
  const stored = useRef(new Map<string, StoredText>());
  const generation = useRef<AbortController | null>(null);
  const completeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(
    () => () => {
      clearTimeout(completeTimer.current);
      generation.current?.abort();
    },
    [],
  );

  // A new list of entries starts over; the same entries in a fresh array (a caller's render) do not.
  const entriesKey = entries.map((entry) => `${entry.email_id}\u0000${entry.draft_id}`).join("\u0001");
  const shownEntries = useRef(entriesKey);
  useLayoutEffect(() => {
    if (shownEntries.current === entriesKey) return;
    shownEntries.current = entriesKey;
    const start = clampIndex(latest.current.input.startIndex, entries.length);
    const texts = startingTexts(entries);
    generation.current?.abort();
    stored.current.clear();
    setIndex(start);
    setKeptTexts(texts);
    setStatuses({});
    setFailures({});
    setError(null);
    setChoices(noChoices);
    setContextEmails([]);
    history.reset(entries[start]?.draft_text ?? "");
    paragraphs.clearSelection();
  }, [entriesKey, entries, history, paragraphs]);

  const storedLanguage = useApiQuery({
    queryKey: composerKeys.replyLanguage,
    queryFn: (signal) => getReplyLanguage(signal),
    onError: (failure) => console.warn("[DraftReview] reply language:", failure),
  });
  const languageAdopted = useRef(false);
  useEffect(() => {
    if (languageAdopted.current || storedLanguage.data === undefined) return;
    languageAdopted.current = true;
    setReplyLanguage(storedLanguage.data);
  }, [storedLanguage.data]);

  const keepText = useCallback((emailId: string, text: string) => {
    latest.current.keptTexts = { ...latest.current.keptTexts, [emailId]: text };
    setKeptTexts((kept) => (kept[emailId] === text ? kept : { ...kept, [emailId]: text }));
  }, []);

  // Edits are kept shortly after the last keystroke, so that a send from elsewhere sees them.
  const shownText = history.text;
  const shownFor = current?.email_id;
  useEffect(() => {
    if (shownFor === undefined) return;
    const timer = setTimeout(() => keepText(shownFor, shownText), KEEP_EDIT_DELAY_MS);
    return () => clearTimeout(timer);
  }, [shownText, shownFor, keepText]);

  const invalidateMail = useCallback(
    (emailId?: string) => {
      for (const queryKey of [mailKeys.drafts, mailKeys.lists, ...(emailId ? [mailKeys.email(emailId)] : [])]) {
        void queryClient.invalidateQueries({ queryKey });
      }
    },
    [queryClient],
  );

  const goTo = useCallback(
    (target: number) => {
      const now = latest.current;
      const count = now.input.entries.length;
      if (target < 0 || target >= count || target === now.index) return;
      if (now.current) keepText(now.current.email_id, history.currentText());
      const entry = now.input.entries[target];
      generation.current?.abort();
      generation.current = null;
      setGenerating(false);
      latest.current.index = target;
      latest.current.current = entry;
      setIndex(target);
      history.reset(latest.current.keptTexts[entry.email_id] ?? entry.draft_text);
      paragraphs.clearSelection();
      setChoices(noChoices);
      setOpenList(null);
      setError(null);
    },
    [history, paragraphs, keepText],
  );

  const setStatus = useCallback((emailId: string, status: ReviewStatus) => {
    latest.current.statuses = { ...latest.current.statuses, [emailId]: status };
    setStatuses((all) => ({ ...all, [emailId]: status }));
  }, []);

  const completeSoon = useCallback(() => {
    clearTimeout(completeTimer.current);
    completeTimer.current = setTimeout(() => latest.current.input.onCompleted(), COMPLETED_DELAY_MS);
  }, []);

  /** After a decision: the next entry, or on the last stay (and, after a send, complete). */
  const moveOn = useCallback(
    (completeOnLast: boolean) => {
      const now = latest.current;
      const next = nextIndex(now.index, now.input.entries.length);
      if (next !== null) goTo(next);
      else if (completeOnLast) completeSoon();
    },
    [goTo, completeSoon],
  );

  const generate = useCallback(
    async (kind: GenerationKind) => {
      const now = latest.current;
      const entry = now.current;
      if (!entry || now.generating || paragraphsBusy(paragraphs)) return;
      latest.current.generating = true;
      setGenerating(true);
      setError(null);
      if (kind.kind === "faq") setChoices({ ...noChoices, faq: kind.match });
      if (kind.kind === "knowledge") setChoices({ ...noChoices, knowledge: kind.match });
      if (kind.kind === "website") setChoices({ ...noChoices, website: kind.match });
      setOpenList(null);
      const request = reviewGenerationRequest(kind, {
        entryAction: entry.action,
        replyLanguage: now.replyLanguage,
        contextEmails: now.contextEmails,
        scheduleMeetingLabel: now.input.texts.scheduleMeeting,
      });
      const controller = new AbortController();
      generation.current = controller;
      try {
        const answer = await generateEmailDraft(entry.email_id, request.action, undefined, request.context, controller.signal);
        if (controller.signal.aborted || latest.current.current?.email_id !== entry.email_id) return;
        history.push(answer.draft_text, "regenerate_full");
      } catch (failure) {
        if (controller.signal.aborted) return;
        console.warn("[DraftReview] generation:", failure);
        setError(latest.current.input.texts.couldNotRegenerate);
      } finally {
        if (generation.current === controller) {
          generation.current = null;
          latest.current.generating = false;
          setGenerating(false);
        }
      }
    },
    [history, paragraphs],
  );

  const announceSent = useCallback(
    (entry: ReviewEntry, draftId: string) => {
      stored.current.delete(entry.email_id);
      setStatus(entry.email_id, "sent");
      setFailures((all) => ({ ...all, [entry.email_id]: undefined }));
      window.dispatchEvent(new CustomEvent(DRAFT_SENT_EVENT, { detail: draftId }));
      invalidateMail(entry.email_id);
    },
    [setStatus, invalidateMail],
  );

  const send = useCallback(async () => {
    const now = latest.current;
    const entry = now.current;
    if (!entry || now.sending || now.bulkRunning || now.statuses[entry.email_id]) return;
    latest.current.sending = true;
    setSending(true);
    setError(null);
    const text = history.currentText();
    keepText(entry.email_id, text);
    const outcome = await sendReviewEntry(entry, text, stored.current.get(entry.email_id), sendCalls);
    latest.current.sending = false;
    setSending(false);
    if (!outcome.sent) {
      if (outcome.stored) stored.current.set(entry.email_id, outcome.stored);
      if (latest.current.current?.email_id === entry.email_id) setError(messageOf(outcome.error, now.input.texts.failedToSend));
      return;
    }
    announceSent(entry, outcome.draftId);
    if (latest.current.current?.email_id === entry.email_id) moveOn(true);
  }, [history, keepText, announceSent, moveOn]);

  const save = useCallback(async () => {
    const entry = latest.current.current;
    if (!entry || latest.current.sending || latest.current.statuses[entry.email_id]) return;
    setSaving(true);
    setError(null);
    const text = history.currentText();
    try {
      const draftId = await createDraft(entry.email_id, text, 0.85);
      stored.current.set(entry.email_id, { draftId, text });
      setStatus(entry.email_id, "saved");
      invalidateMail(entry.email_id);
      if (latest.current.current?.email_id === entry.email_id) moveOn(false);
    } catch (failure) {
      setError(messageOf(failure, latest.current.input.texts.failedToSave));
    } finally {
      setSaving(false);
    }
  }, [history, setStatus, invalidateMail, moveOn]);

  const skip = useCallback(() => {
    const entry = latest.current.current;
    if (!entry || latest.current.statuses[entry.email_id]) return;
    setStatus(entry.email_id, "skipped");
    moveOn(false);
  }, [setStatus, moveOn]);

  const deleteCurrent = useCallback(() => {
    const entry = latest.current.current;
    setConfirmation(null);
    if (!entry || latest.current.statuses[entry.email_id]) return;
    // A text stored by a failed send goes too, or it would wait as a draft of its own.
    const storedId = stored.current.get(entry.email_id)?.draftId;
    stored.current.delete(entry.email_id);
    const feedback = { thumbs_down: true, feedback_text: latest.current.input.texts.deletedByUser };
    for (const draftId of [entry.draft_id, storedId]) {
      if (!draftId || draftId === TEMP_DRAFT_ID) continue;
      submitDraftFeedback(draftId, feedback)
        .catch((failure: unknown) => console.warn("[DraftReview] delete feedback:", failure))
        .finally(() => invalidateMail(entry.email_id));
    }
    setStatus(entry.email_id, "deleted");
    moveOn(false);
  }, [setStatus, invalidateMail, moveOn]);

  const sendAll = useCallback(async () => {
    const now = latest.current;
    if (now.bulkRunning || now.sending) return;
    if (now.current) keepText(now.current.email_id, history.currentText());
    const queue = sendAllQueue(now.input.entries, latest.current.statuses, now.index);
    latest.current.bulkRunning = true;
    setBulkRunning(true);
    setError(null);
    try {
      const outcomes = await sendEntries(
        queue,
        (entry) => latest.current.keptTexts[entry.email_id] ?? entry.draft_text,
        (entry) => stored.current.get(entry.email_id),
        sendCalls,
        (entry, outcome) => {
          if (outcome.sent) return announceSent(entry, outcome.draftId);
          if (outcome.stored) stored.current.set(entry.email_id, outcome.stored);
          setFailures((all) => ({ ...all, [entry.email_id]: messageOf(outcome.error, now.input.texts.failedToSend) }));
        },
      );
      setConfirmation(null);
      const failed = queue.filter((_, position) => !outcomes[position].sent);
      if (failed.length === 0) {
        completeSoon();
        return;
      }
      // The failed ones stay undecided: a second "send all" sends exactly those.
      const firstFailed = latest.current.input.entries.findIndex((entry) => entry.email_id === failed[0].email_id);
      goTo(firstFailed);
      setError(fillPlaceholders(now.input.texts.someNotSent, { failed: failed.length, count: queue.length }));
    } catch (failure) {
      setConfirmation(null);
      setError(messageOf(failure, now.input.texts.failedToSendAll));
    } finally {
      latest.current.bulkRunning = false;
      setBulkRunning(false);
    }
  }, [history, keepText, announceSent, completeSoon, goTo]);

  const deleteAll = useCallback(async () => {
    if (latest.current.bulkRunning) return;
    latest.current.bulkRunning = true;
    setBulkRunning(true);
    setError(null);
    try {
      await deleteAllDrafts();
      for (const entry of latest.current.input.entries) {
        if (!latest.current.statuses[entry.email_id]) setStatus(entry.email_id, "deleted");
      }
      setConfirmation(null);
      invalidateMail();
      completeSoon();
    } catch (failure) {
      setConfirmation(null);
      setError(messageOf(failure, latest.current.input.texts.failedToDeleteAll));
    } finally {
      latest.current.bulkRunning = false;
      setBulkRunning(false);
    }
  }, [setStatus, invalidateMail, completeSoon]);

  const chooseReplyLanguage = useCallback((language: ReplyLanguage) => {
    setReplyLanguage(language);
    latest.current.replyLanguage = language;
    updateReplyLanguage(language).catch((failure: unknown) => console.warn("[DraftReview] reply language:", failure));
  }, []);

  const typeText = useCallback(
    (text: string) => {
      history.type(text);
      paragraphs.clearSelection();
    },
    [history, paragraphs],
  );

  const status = current ? statuses[current.email_id] : undefined;
  return {
    index,
    current,
    status,
    statuses,
    failures,
    remaining: remainingCount(entries, statuses),
    history,
    paragraphs,
    error: error ?? (current ? (failures[current.email_id] ?? null) : null),
    dismissError: () => {
      setError(null);
      if (current) setFailures((all) => ({ ...all, [current.email_id]: undefined }));
    },
    generating: generating || paragraphsBusy(paragraphs),
    sending,
    saving,
    bulkRunning,
    editing,
    setEditing,
    typeText,
    replyLanguage,
    chooseReplyLanguage,
    choices,
    openList,
    setOpenList,
    contextEmails,
    setContextEmails,
    confirmation,
    setConfirmation,
    goTo,
    generate,
    send,
    save,
    skip,
    deleteCurrent,
    sendAll,
    deleteAll,
  };
}

function paragraphsBusy(paragraphs: { regeneratingSection: boolean; refiningSection: boolean }): boolean {
  return paragraphs.regeneratingSection || paragraphs.refiningSection;
}

export type DraftReview = ReturnType<typeof useDraftReview>;
