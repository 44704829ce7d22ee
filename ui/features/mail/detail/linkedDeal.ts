import { scoreTone, type Deal, type ScoreTone } from "@/features/deals";

export interface DealWinScore {
  percent: number;
  tone: ScoreTone;
}

/** The win score as the toolbar shows it; the colour follows the rounded number so they never disagree. */
export function dealWinScore(deal: Pick<Deal, "winScore">): DealWinScore | null {
  if (deal.winScore === null || !Number.isFinite(deal.winScore)) return null;
  const percent = Math.round(deal.winScore);
  return { percent, tone: scoreTone(percent) };
}
