import { Briefcase, Check, X } from "lucide-react";
import { useApiMutation, useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { useDealNotifications } from "@/frame/dealNotifications";
import { useToast } from "@/frame/toast";
import { acceptSuggestedDeal, getSuggestedDeals, rejectSuggestedDeal, type SuggestedDeal } from "./api";
import { formatMoney } from "./board/boardModel";
import { dealKeys } from "./queryKeys";
import { suggestedDealTexts } from "./texts";

interface Answer {
  deal: SuggestedDeal;
  accept: boolean;
}

/** The deals the assistant proposes from one e-mail, each accepted into the pipeline or waved away. */
export function SuggestedDealsCard({ emailId, className = "" }: { emailId: string; className?: string }) {
  const texts = useTexts(suggestedDealTexts);
  const { language } = useLanguage();
  const toast = useToast();
  const { openDeal } = useDealNotifications();
  const key = [...dealKeys.all, "suggested", emailId];
  const query = useApiQuery({ queryKey: key, queryFn: () => getSuggestedDeals(emailId), onError: (error) => console.warn("[Deals] suggested deals:", error) });
  const answer = useApiMutation<string | undefined, Answer, { suggestedDeals: SuggestedDeal[] }>({
    mutationFn: async ({ deal, accept }) => (accept ? acceptSuggestedDeal(deal.id) : (await rejectSuggestedDeal(deal.id), undefined)),
    optimistic: {
      queryKey: key,
      apply: (current, { deal }) => current && { suggestedDeals: current.suggestedDeals.filter((entry) => entry.id !== deal.id) },
    },
    invalidates: [dealKeys.board, dealKeys.notifications],
    errorMessage: texts.failed,
    onSuccess: (dealId, { deal, accept }) => {
      if (!accept) return;
      toast.success(texts.created, deal.title);
      if (dealId) openDeal(dealId);
    },
  });
  const suggested = query.data?.suggestedDeals ?? [];
  if (suggested.length === 0) return null;
  return (
    <section className={`flex flex-col gap-2 ${className}`} aria-label={texts.title}>
      {suggested.map((deal) => (
        <div key={deal.id} className="flex items-center gap-3 rounded-lg border border-accent-500/30 bg-accent-50 px-3 py-2 text-sm dark:bg-accent-500/10">
          <Briefcase className="size-4 shrink-0 text-accent-600" aria-hidden="true" />
          <div className="min-w-0 flex-1">
            <p className="text-xs font-semibold text-accent-700 dark:text-accent-300">{texts.title}</p>
            <p className="truncate font-medium text-ink">
              {deal.title}
              {deal.value ? ` · ${formatMoney(deal.value, localeForLanguage(language), deal.currency)}` : ""}
            </p>
            {deal.reason && <p className="truncate text-xs text-ink-muted">{deal.reason}</p>}
          </div>
          <button type="button" disabled={answer.pending} onClick={() => answer.mutate({ deal, accept: false })}
            className="flex items-center gap-1 rounded-md border border-line px-2 py-1 text-xs font-medium hover:bg-surface-muted disabled:opacity-50">
            <X className="size-3.5" aria-hidden="true" />
            {texts.reject}
          </button>
          <button type="button" disabled={answer.pending} onClick={() => answer.mutate({ deal, accept: true })}
            className="flex items-center gap-1 rounded-md bg-accent-600 px-2 py-1 text-xs font-semibold text-white hover:bg-accent-700 disabled:opacity-50">
            <Check className="size-3.5" aria-hidden="true" />
            {texts.accept}
          </button>
        </div>
      ))}
    </section>
  );
}
