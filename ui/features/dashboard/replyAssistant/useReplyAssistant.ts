import { useEffect, useMemo, useState } from "react";
import { useApiQuery, useQueryClient } from "@/core/data";
import { useLanguage } from "@/core/i18n";
import { getUserProfile } from "@/core/session";
import { createDraft, generateEmailDraft, getDraft, getQuickActions, getReplyLanguage } from "@/features/mail";
import { getHandledEmails, getMorningReady, markEmailsHandled } from "../api";
import { dashboardKeys } from "../queryKeys";
import type { ReviewEntry } from "../review/reviewEntries";
import { useActivityInterval } from "../widgets/useActivityInterval";
import { generateChosenDrafts, reviewEmailOfWaiting, type BatchProgress } from "./generateDrafts";
import { groupWaitingEmails, toggleChoice, type MorningReady, type WaitingEmail } from "./waitingModel";

export const DRAFT_SENT_EVENT = "draft-sent";

async function loadMorningReady(signal: AbortSignal): Promise<{ morningReady: MorningReady; handled: string[] }> {
  const [morningReady, handled] = await Promise.all([
    getMorningReady(signal),
    getHandledEmails("handled", 168, signal).catch((error: unknown) => {
      console.warn("[ReplyAssistant] handled marks:", error);
      return [] as string[];
    }),
  ]);
  return { morningReady, handled };
}

/** Ready drafts of the listed e-mails, read for review; a draft that cannot be read is left out. */
export async function loadReadyEntries(emails: readonly WaitingEmail[]): Promise<ReviewEntry[]> {
  const ready = emails.filter((email) => email.draft_status === "ready" && email.draft_id);
  const entries = await Promise.all(
    ready.map(async (email): Promise<ReviewEntry | undefined> => {
      try {
        const draft = await getDraft(email.draft_id!);
        if (!draft) return undefined;
        return { email_id: email.id, email: reviewEmailOfWaiting(email), draft_id: email.draft_id!, draft_text: draft.text, action: "review" };
      } catch (error) {
        console.warn("[ReplyAssistant] ready draft:", error);
        return undefined;
      }
    }),
  );
  return entries.filter((entry) => entry !== undefined);
}

/** The reply assistant's data, choices, batch generation and review hand-over. */
export function useReplyAssistant(onHandled: () => void) {
  const pollInterval = useActivityInterval();
  const queryClient = useQueryClient();
  const { language: uiLanguage } = useLanguage();
  const query = useApiQuery({
    queryKey: dashboardKeys.morningReady,
    queryFn: async (signal) => {
      const loaded = await loadMorningReady(signal);
      // Every waiting e-mail's quick actions are asked for at once, before the list renders;
      // each row reads its answer under the same key.
      for (const email of loaded.morningReady.emails) {
        if (loaded.handled.includes(email.id)) continue;
        void queryClient.prefetchQuery({ queryKey: dashboardKeys.quickActions(email.id, uiLanguage), queryFn: ({ signal: rowSignal }) => getQuickActions(email.id, rowSignal) });
      }
      return loaded;
    },
    pollInterval,
    onError: (error) => console.warn("[ReplyAssistant] load failed:", error),
  });
  const profile = useApiQuery({ queryKey: dashboardKeys.profile, queryFn: () => getUserProfile() });
  const language = useApiQuery({ queryKey: dashboardKeys.replyLanguage, queryFn: (signal) => getReplyLanguage(signal) });
  const [marked, setMarked] = useState<ReadonlySet<string>>(new Set());
  const [choices, setChoices] = useState<ReadonlyMap<string, string>>(new Map());
  const [showAll, setShowAll] = useState(false);
  const [progress, setProgress] = useState<BatchProgress | undefined>();
  const [review, setReview] = useState<{ entries: ReviewEntry[]; loading: boolean } | undefined>();

  const handled = useMemo(() => new Set([...(query.data?.handled ?? []), ...marked]), [query.data, marked]);
  const waiting = useMemo(() => (query.data?.morningReady.emails ?? []).filter((email) => !handled.has(email.id)), [query.data, handled]);
  const groups = useMemo(() => groupWaitingEmails(waiting), [waiting]);

  // Every load: a short list shows whole, and choices of e-mails that left the list go.
  const loaded = query.data;
  useEffect(() => {
    if (!loaded) return;
    const listed = new Set(loaded.morningReady.emails.filter((email) => !loaded.handled.includes(email.id)).map((email) => email.id));
    if (listed.size >= 1 && listed.size <= 5) setShowAll(true);
    setChoices((current) => new Map([...current].filter(([id]) => listed.has(id))));
  }, [loaded]);

  const { reload } = query;
  useEffect(() => {
    const handleSent = () => void reload();
    window.addEventListener(DRAFT_SENT_EVENT, handleSent);
    return () => window.removeEventListener(DRAFT_SENT_EVENT, handleSent);
  }, [reload]);

  const markHandled = (ids: readonly string[]) => {
    setMarked((current) => new Set([...current, ...ids]));
    setChoices((current) => new Map([...current].filter(([id]) => !ids.includes(id))));
    return markEmailsHandled(ids, "handled").catch((error: unknown) => console.warn("[ReplyAssistant] marking failed:", error));
  };

  const generate = async (): Promise<boolean> => {
    if (progress) return true;
    const chosen = new Map(choices);
    try {
      const entries = await generateChosenDrafts(
        chosen,
        waiting,
        { reply_language: language.data ?? "auto", user_name: profile.data?.name, user_email: profile.data?.email },
        { generateEmailDraft, createDraft },
        setProgress,
      );
      if (entries.length > 0) setReview({ entries, loading: false });
      return true;
    } catch (error) {
      console.warn("[ReplyAssistant] generation failed:", error);
      return false;
    } finally {
      setProgress(undefined);
    }
  };

  const reviewReady = async () => {
    const entries = await loadReadyEntries(waiting);
    if (entries.length > 0) setReview({ entries, loading: false });
  };

  const finishReview = async () => {
    const ids = review?.entries.map((entry) => entry.email_id) ?? [];
    setReview(undefined);
    if (ids.length === 0) return;
    await markHandled(ids);
    onHandled();
  };

  return {
    query,
    settingsEnabled: query.data?.morningReady.settings.enabled ?? true,
    handledCount: query.data?.handled.length ?? 0,
    groups,
    choices,
    choose: (emailId: string, action: string) => setChoices((current) => toggleChoice(current, emailId, action)),
    showAll,
    setShowAll,
    progress,
    generate,
    reviewReady,
    review,
    finishReview,
    markHandled,
  };
}
