import { useCallback, useMemo } from "react";
import { useApiMutation, useApiQuery } from "@/core/data";
import { getDeals, getPendingSuggestions, updateDeal, updateDealStage, type Deal, type StageSuggestion } from "../api";
import type { BoardColumnKey, DealStage } from "../dealStages";
import { dealKeys } from "../queryKeys";
import { dropStage } from "./boardModel";
import { probabilityOnDrop, type BoardSettings } from "./boardSettings";

export interface BoardData {
  deals: Deal[];
  suggestions: Map<string, StageSuggestion>;
}

/** A later suggestion for the same deal replaces an earlier one. */
export function suggestionsByDeal(list: readonly StageSuggestion[]): Map<string, StageSuggestion> {
  return new Map(list.map((suggestion) => [suggestion.dealId, suggestion]));
}

async function loadBoard(signal: AbortSignal): Promise<BoardData> {
  const deals = await getDeals({}, signal);
  let suggestions = new Map<string, StageSuggestion>();
  try {
    suggestions = suggestionsByDeal(await getPendingSuggestions(50));
  } catch (error) {
    console.error("[Deals] Could not load suggestions:", error);
  }
  return { deals, suggestions };
}

interface Move {
  deal: Deal;
  stage: DealStage;
  probability?: number;
}

function withDeal(data: BoardData | undefined, id: string, change: Partial<Deal>): BoardData | undefined {
  return data && { ...data, deals: data.deals.map((deal) => (deal.id === id ? { ...deal, ...change } : deal)) };
}

/**
 * The board's deals and suggestions, and the optimistic move: the card changes stage at once,
 * the service follows, and a failure of either call puts the card back where it was.
 */
export function useDealBoard(settings: BoardSettings) {
  const query = useApiQuery({ queryKey: dealKeys.board, queryFn: loadBoard });
  const { setData } = query;

  const move = useApiMutation<void, Move, BoardData>({
    mutationFn: async ({ deal, stage, probability }) => {
      await updateDealStage(deal.id, stage);
      if (probability !== undefined) await updateDeal(deal.id, { probability });
    },
    optimistic: { queryKey: dealKeys.board, apply: (current, { deal, stage }) => withDeal(current, deal.id, { stage }) },
    onSuccess: (_result, { deal, probability }) => {
      if (probability !== undefined) setData((current) => withDeal(current, deal.id, { probability }));
    },
  });
  const { mutateAsync } = move;

  /** Resolves with the new stage, or none when the drop changes nothing; rejects after the rollback. */
  const moveDeal = useCallback(
    async (deal: Deal, column: BoardColumnKey): Promise<DealStage | undefined> => {
      const stage = dropStage(column, deal.stage);
      if (stage === deal.stage) return undefined;
      await mutateAsync({ deal, stage, probability: probabilityOnDrop(settings, stage) });
      return stage;
    },
    [mutateAsync, settings],
  );

  const removeSuggestion = useCallback(
    (dealId: string) =>
      setData((current) => {
        if (!current) return current;
        const suggestions = new Map(current.suggestions);
        suggestions.delete(dealId);
        return { ...current, suggestions };
      }),
    [setData],
  );

  const patchDeal = useCallback((id: string, change: Partial<Deal>) => setData((current) => withDeal(current, id, change)), [setData]);
  const removeDeal = useCallback(
    (id: string) => setData((current) => current && { ...current, deals: current.deals.filter((deal) => deal.id !== id) }),
    [setData],
  );

  const deals = useMemo(() => query.data?.deals ?? [], [query.data]);
  const suggestions = useMemo(() => query.data?.suggestions ?? new Map<string, StageSuggestion>(), [query.data]);
  return { deals, suggestions, loading: query.loading, error: query.error, reload: query.reload, moveDeal, removeSuggestion, patchDeal, removeDeal };
}
