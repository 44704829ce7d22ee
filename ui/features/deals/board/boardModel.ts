import type { Deal } from "../dealRecords";
import { dealStages, IN_PROGRESS, inProgressStages, type BoardColumnKey, type DealStage } from "../dealStages";

export type ViewMode = "simple" | "advanced";

/** Stages that stay on the advanced board whatever the stored choice says. */
export const alwaysVisibleStages: readonly DealStage[] = ["kontakt", "afsluttet", "tabt"];

export interface BoardColumn {
  key: BoardColumnKey;
  deals: Deal[];
  /** The sum of the cards' values; missing values count 0. */
  total: number;
}

/** Deals not archived whose title, customer name or address holds the search text (any case). */
export function filterDeals(deals: readonly Deal[], searchText: string): Deal[] {
  const wanted = searchText.trim().toLowerCase();
  return deals.filter((deal) => {
    if (deal.archivedAt) return false;
    if (!wanted) return true;
    return [deal.title, deal.customer?.name, deal.customer?.email].some((field) => field?.toLowerCase().includes(wanted));
  });
}

export function columnKeys(mode: ViewMode, visibleStages: readonly DealStage[]): BoardColumnKey[] {
  if (mode === "simple") return ["kontakt", IN_PROGRESS, "afsluttet"];
  return dealStages.filter((stage) => alwaysVisibleStages.includes(stage) || visibleStages.includes(stage));
}

export function columnOf(stage: DealStage, mode: ViewMode): BoardColumnKey | undefined {
  if (mode === "advanced") return stage;
  if (stage === "tabt") return undefined;
  return inProgressStages.includes(stage) ? IN_PROGRESS : stage;
}

/** Cards per column in the service's order; the board never sorts. */
export function groupColumns(deals: readonly Deal[], mode: ViewMode, visibleStages: readonly DealStage[]): BoardColumn[] {
  const columns = columnKeys(mode, visibleStages).map((key): BoardColumn => ({ key, deals: [], total: 0 }));
  const byKey = new Map(columns.map((column) => [column.key, column]));
  for (const deal of deals) {
    const key = columnOf(deal.stage, mode);
    const column = key ? byKey.get(key) : undefined;
    if (!column) continue;
    column.deals.push(deal);
    column.total += deal.value ?? 0;
  }
  return columns;
}

/** The stage a drop on a column means; the merged column keeps an in-progress deal where it is. */
export function dropStage(column: BoardColumnKey, current: DealStage): DealStage {
  if (column !== IN_PROGRESS) return column;
  return inProgressStages.includes(current) ? current : "forhandling";
}

/** The column beside the deal's own, for the keyboard move; none at either end. */
export function neighbourColumnKey(columns: readonly BoardColumnKey[], deal: Deal, mode: ViewMode, step: 1 | -1): BoardColumnKey | undefined {
  const own = columnOf(deal.stage, mode);
  if (!own) return undefined;
  const index = columns.indexOf(own);
  return index < 0 ? undefined : columns[index + step];
}

/** "100.000" → 100; the first comma is the decimal point; empty gives none. */
export function parseDealValue(text: string): number | undefined {
  if (!text.trim()) return undefined;
  const cleaned = text.replace(/[^0-9.,]/g, "").replace(",", ".");
  const value = Number.parseFloat(cleaned);
  return Number.isNaN(value) ? undefined : value;
}

export function formatMoney(value: number, locale: string, currency: string): string {
  return new Intl.NumberFormat(locale, { style: "currency", currency, maximumFractionDigits: 0, minimumFractionDigits: 0 }).format(value);
}
