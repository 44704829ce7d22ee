import type { CrawlProgress, WebsiteSource } from "../api";

export type CrawlStepState = "pending" | "active" | "complete" | "error";

const phaseIndex: Record<string, number> = { queued: 0, discovering: 1, crawling: 2, processing: 3, embedding: 3, completed: 4 };

/** The four steps of the crawl dialog: connecting, discovering, crawling, processing. */
export function crawlStepStates(phase: string): CrawlStepState[] {
  if (phase === "failed") return ["complete", "complete", "complete", "error"];
  const current = phaseIndex[phase] ?? 0;
  return [0, 1, 2, 3].map((index) => (index < current ? "complete" : index === current ? "active" : "pending"));
}

/** The phases during which the crawl shows its bar, recent pages and categories. */
export function crawlIsWorking(phase: string): boolean {
  return phase === "discovering" || phase === "crawling" || phase === "processing" || phase === "embedding";
}

export const QUEUED_NOTICE_AFTER_MS = 15_000;

/** How many pages and chunks a finished crawl reports. */
export function completedFigures(progress: CrawlProgress): { pages: number; chunks: number; categories: number } {
  return {
    pages: progress.totalPages ?? progress.pagesCrawled,
    chunks: progress.totalChunks ?? progress.chunksCreated,
    categories: progress.categoriesFound.length,
  };
}

/** A source still at work: its card offers the crawl progress. */
export function sourceIsBusy(source: WebsiteSource): boolean {
  return source.status === "pending" || source.status === "crawling";
}

/**
 * The crawling source the page follows on its own: only when it follows none and the user has
 * not closed the crawl dialog since the page opened.
 */
export function sourceToFollow(sources: readonly WebsiteSource[], followed: string | null, dismissed: boolean): string | null {
  if (followed !== null || dismissed) return null;
  return sources.find((source) => source.status === "crawling")?.id ?? null;
}
