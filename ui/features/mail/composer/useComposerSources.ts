import { useApiQuery } from "@/core/data";
import { useLanguage } from "@/core/i18n";
import { getUserProfile } from "@/core/session";
import { aiKeys, getToneProfiles, type ToneProfileList } from "@/features/ai";
import { getQuickActions, getReplyLanguage, type FaqMatch, type KnowledgeMatch, type QuickAction, type WebsiteMatch } from "../api";
import { loadMatches } from "../detail/matches";
import { composerKeys, mailKeys } from "../queryKeys";

export interface ComposerSourcesInput {
  emailId: string;
  subject: string;
  body: string;
  /** Lists the e-mail view has already loaded; the composer asks only for those it lacks. */
  quickActions?: QuickAction[];
  faqMatches?: FaqMatch[];
  knowledgeMatches?: KnowledgeMatch[];
  websiteMatches?: WebsiteMatch[];
  fallbackQuickActions: QuickAction[];
}

export interface ComposerSources {
  profile: { name?: string; email?: string } | null;
  profileLoaded: boolean;
  /** The stored reply language; none until read (or when the read failed). */
  storedReplyLanguage: string | undefined;
  replyLanguageSettled: boolean;
  styles: ToneProfileList;
  stylesLoaded: boolean;
  quickActions: QuickAction[] | undefined;
  faqMatches: FaqMatch[] | undefined;
  knowledgeMatches: KnowledgeMatch[] | undefined;
  websiteMatches: WebsiteMatch[] | undefined;
  loadingSuggestions: boolean;
}

const warn = (what: string) => (error: unknown) => console.warn(`[AIDraftPanel] ${what}:`, error);
const noStyles: ToneProfileList = { shared: [], personal: [] };

/** Everything the composer reads when it opens, all at once; each failure leaves its default. */
export function useComposerSources(input: ComposerSourcesInput): ComposerSources {
  const { language } = useLanguage();
  const profile = useApiQuery({ queryKey: composerKeys.profile, queryFn: async () => (await getUserProfile()) ?? null, onError: warn("profile") });
  const replyLanguage = useApiQuery({ queryKey: composerKeys.replyLanguage, queryFn: (signal) => getReplyLanguage(signal), onError: warn("reply language") });
  const styles = useApiQuery({ queryKey: aiKeys.toneProfiles, queryFn: (signal) => getToneProfiles(signal), onError: warn("writing styles") });
  const actions = useApiQuery({
    queryKey: mailKeys.quickActions(input.emailId, language),
    queryFn: async (signal) => ({ emailId: input.emailId, actions: await getQuickActions(input.emailId, signal) }),
    enabled: input.quickActions === undefined,
    onError: warn("quick actions"),
  });
  const needsMatches = input.faqMatches === undefined || input.knowledgeMatches === undefined || input.websiteMatches === undefined;
  const hasText = input.subject.trim() !== "" || input.body.trim() !== "";
  const matches = useApiQuery({
    queryKey: mailKeys.matches(input.emailId),
    queryFn: (signal) => loadMatches({ id: input.emailId, subject: input.subject, body: input.body }, signal),
    enabled: needsMatches && hasText,
  });

  const loadedMatches = matches.data?.emailId === input.emailId ? matches.data : undefined;
  const noMatches = needsMatches && !hasText;
  // Knowledge and website pages are matched only by subject.
  const bySubject = input.subject.trim() !== "";
  const quickActions =
    input.quickActions ??
    (actions.data?.emailId === input.emailId ? actions.data.actions : actions.error !== undefined ? input.fallbackQuickActions : undefined);
  const faqMatches = input.faqMatches ?? (noMatches ? [] : loadedMatches?.faqs);
  const knowledgeMatches = input.knowledgeMatches ?? (noMatches || !bySubject ? [] : loadedMatches?.knowledge);
  const websiteMatches = input.websiteMatches ?? (noMatches || !bySubject ? [] : loadedMatches?.website);

  return {
    profile: profile.data ? { name: profile.data.name, email: profile.data.email } : null,
    profileLoaded: profile.data !== undefined || profile.error !== undefined,
    storedReplyLanguage: replyLanguage.data,
    replyLanguageSettled: replyLanguage.data !== undefined || replyLanguage.error !== undefined,
    styles: styles.data ?? noStyles,
    stylesLoaded: styles.data !== undefined || styles.error !== undefined,
    quickActions,
    faqMatches,
    knowledgeMatches,
    websiteMatches,
    loadingSuggestions: quickActions === undefined || faqMatches === undefined || knowledgeMatches === undefined || websiteMatches === undefined,
  };
}
