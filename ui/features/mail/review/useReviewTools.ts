import { useApiQuery } from "@/core/data";
import { useLanguage } from "@/core/i18n";
import { getQuickActions, type FaqMatch, type KnowledgeMatch, type QuickAction, type WebsiteMatch } from "../api";
import { loadMatches } from "../detail/matches";
import { mailKeys } from "../queryKeys";
import { originalText, type ReviewEntry } from "./reviewModel";

export interface ReviewTools {
  quickActions: QuickAction[] | undefined;
  faqMatches: FaqMatch[] | undefined;
  knowledgeMatches: KnowledgeMatch[] | undefined;
  websiteMatches: WebsiteMatch[] | undefined;
  /** Until all four lists have answered, "Loading suggestions..." is shown instead. */
  loadingSuggestions: boolean;
}

const none: ReviewTools = { quickActions: [], faqMatches: [], knowledgeMatches: [], websiteMatches: [], loadingSuggestions: false };

/** The current entry's matches and quick actions, all at once; each failure is an empty list. */
export function useReviewTools(entry: ReviewEntry | undefined): ReviewTools {
  const { language } = useLanguage();
  const id = entry?.email_id;
  const subject = entry?.email.subject ?? "";
  const bodyText = entry ? originalText(entry.email) : "";
  const hasText = subject.trim() !== "" || bodyText.trim() !== "";

  const matches = useApiQuery({
    queryKey: mailKeys.matches(id),
    queryFn: (signal) => loadMatches({ id: id ?? "", subject, body: bodyText }, signal),
    enabled: id !== undefined && hasText,
  });
  const actions = useApiQuery({
    queryKey: mailKeys.quickActions(id, language),
    queryFn: async (signal) => ({ emailId: id ?? "", actions: await getQuickActions(id ?? "", signal) }),
    enabled: id !== undefined,
    onError: (error) => console.warn("[DraftReview] quick actions:", error),
  });

  if (id === undefined) return none;
  const found = matches.data?.emailId === id ? matches.data : undefined;
  const quickActions = actions.data?.emailId === id ? actions.data.actions : actions.error !== undefined ? [] : undefined;
  const faqMatches = hasText ? found?.faqs : [];
  const knowledgeMatches = hasText ? found?.knowledge : [];
  const websiteMatches = hasText ? found?.website : [];
  return {
    quickActions,
    faqMatches,
    knowledgeMatches,
    websiteMatches,
    loadingSuggestions: quickActions === undefined || faqMatches === undefined,
  };
}
