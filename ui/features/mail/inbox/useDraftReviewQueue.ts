import { useCallback, useMemo, useRef, useState } from "react";
import { useApiQuery } from "@/core/data";
import { getDrafts, getEmail, type Email } from "../api";
import { mailKeys } from "../queryKeys";
import { newestDraftPerEmail, reviewEntriesFor } from "../review/readyDrafts";
import type { ReviewEntry } from "../review/reviewModel";

const REFRESH_INTERVAL_MS = 5 * 60 * 1000;

export interface DraftReviewQueue {
  /** E-mails with a ready draft; none until the drafts have been read. */
  readyCount: number | undefined;
  open: boolean;
  loading: boolean;
  entries: ReviewEntry[];
  start: () => Promise<void>;
  close: () => void;
  reload: () => void;
}

/** The inbox's way into the draft review: the ready drafts, and their e-mails once asked for. */
export function useDraftReviewQueue(handlers: { onLoadFailed: (error: unknown) => void; onNothingToReview: () => void }): DraftReviewQueue {
  const drafts = useApiQuery({
    queryKey: mailKeys.drafts,
    queryFn: (signal) => getDrafts(signal),
    pollInterval: REFRESH_INTERVAL_MS,
    onError: (error) => console.warn("[Inbox] drafts:", error),
  });
  const ready = useMemo(() => (drafts.data ? newestDraftPerEmail(drafts.data) : undefined), [drafts.data]);
  const [open, setOpen] = useState(false);
  const [loading, setLoading] = useState(false);
  const [entries, setEntries] = useState<ReviewEntry[]>([]);
  const startId = useRef(0);
  const handlersRef = useRef(handlers);
  handlersRef.current = handlers;

  const start = useCallback(async () => {
    const mine = ++startId.current;
    setOpen(true);
    setLoading(true);
    setEntries([]);
    try {
      const current = newestDraftPerEmail(await getDrafts());
      const emails = new Map<string, Email>();
      await Promise.all(
        current.map(async (draft) => {
          const email = await getEmail(draft.incoming_email_id).catch((error: unknown) => {
            console.warn("[Inbox] draft's e-mail:", error);
            return undefined;
          });
          if (email) emails.set(draft.incoming_email_id, email);
        }),
      );
      if (startId.current !== mine) return;
      const found = reviewEntriesFor(current, emails);
      setEntries(found);
      // Nothing left to review (sent or deleted elsewhere meanwhile): the dialog would wait forever.
      if (found.length === 0) {
        setOpen(false);
        handlersRef.current.onNothingToReview();
      }
    } catch (error) {
      if (startId.current !== mine) return;
      setOpen(false);
      handlersRef.current.onLoadFailed(error);
    } finally {
      if (startId.current === mine) setLoading(false);
    }
  }, []);

  const close = useCallback(() => {
    startId.current += 1;
    setOpen(false);
    setLoading(false);
    void drafts.reload();
  }, [drafts]);

  return {
    readyCount: ready?.length,
    open,
    loading,
    entries,
    start,
    close,
    reload: () => void drafts.reloadIfIdle(),
  };
}
