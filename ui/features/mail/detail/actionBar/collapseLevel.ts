/**
 * How far the action bar folds its labels into icons, from the right: 0 shows everything; 1 hides
 * Reply/Forward; 2 makes the quick-action chips icons; 3 website; 4 knowledge; 5 calendar; 6 FAQ;
 * 7 AI Auto.
 */
const THRESHOLDS = [580, 480, 400, 340, 280, 220, 160];
export const GAP_BETWEEN_CHIPS = 6;

/** Room the Reply and Forward buttons take beside the chips. */
export const REPLY_FORWARD_WIDTH = 80;

/**
 * `chipWidths` are the chips with their labels. When they do not fit beside Reply/Forward those
 * go (level 1); when they do not fit the whole bar either, the quick actions fold (level 2), so
 * no chip is ever cut off.
 */
export function collapseLevel(barWidth: number, chipWidths: readonly number[] = []): number {
  const byWidth = THRESHOLDS.findIndex((threshold) => barWidth >= threshold);
  const level = byWidth === -1 ? THRESHOLDS.length : byWidth;
  if (level <= 1 && chipWidths.length > 0) {
    const needed = chipWidths.reduce((sum, width) => sum + width, 0) + GAP_BETWEEN_CHIPS * (chipWidths.length - 1);
    if (needed - barWidth > 1) return 2;
    if (level === 0 && needed - (barWidth - REPLY_FORWARD_WIDTH) > 1) return 1;
  }
  return level;
}

/** The level from which each part of the bar shows only its icon. */
export const ICON_ONLY_FROM = { replyForwardHidden: 1, quickActions: 2, website: 3, knowledge: 4, calendar: 5, faq: 6, auto: 7 } as const;
