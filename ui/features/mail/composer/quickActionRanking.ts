import type { FaqMatch, KnowledgeMatch, QuickAction } from "../api";

const TOOL_ORDER = [
  "faq_response",
  "faq",
  "schedule_meeting_response",
  "schedule",
  "booking",
  "knowledge_response",
  "knowledge",
  "document_search",
  "website_response",
  "website",
  "website_info",
];
const FAQ_TOOLS = new Set(["faq_response", "faq"]);
const KNOWLEDGE_TOOLS = new Set(["knowledge_response", "knowledge", "document_search"]);
const MINIMUM_SCORE = 0.3;

type Kind = "tool" | "suggestion" | "notes";
const KIND_ORDER: Record<Kind, number> = { tool: 0, suggestion: 1, notes: 2 };


/** The best score of a match list; 0 for a known empty list, none while the list is unknown. */
function bestScore(matches: readonly { match_score: number }[] | undefined): number | undefined {
  if (!matches) return undefined;
  return matches.reduce((best, match) => Math.max(best, match.match_score), 0);
}

/**
 * Tools first (in their fixed order, then by score), then the service's suggestions by score,
 * "write from notes" last; tools whose matches score under 0.3 are left out.
 */
export function rankQuickActions(
  actions: readonly QuickAction[],
  faqMatches: readonly FaqMatch[] | undefined,
  knowledgeMatches: readonly KnowledgeMatch[] | undefined,
  replyLabel = "Reply",
): QuickAction[] {
  const faqScore = bestScore(faqMatches);
  const knowledgeScore = bestScore(knowledgeMatches);
  const scored = actions.map((action, position) => {
    const id = action.action;
    const kind: Kind = id === "notes_reply" ? "notes" : TOOL_ORDER.includes(id) ? "tool" : "suggestion";
    const score = FAQ_TOOLS.has(id) ? faqScore : KNOWLEDGE_TOOLS.has(id) ? knowledgeScore : undefined;
    return { action, kind, score, position };
  });
  const ranked = scored
    .filter((entry) => entry.score === undefined || entry.score >= MINIMUM_SCORE)
    .sort(
      (first, second) =>
        KIND_ORDER[first.kind] - KIND_ORDER[second.kind] ||
        (first.kind === "tool" ? TOOL_ORDER.indexOf(first.action.action) - TOOL_ORDER.indexOf(second.action.action) : 0) ||
        (second.score ?? -1) - (first.score ?? -1) ||
        first.position - second.position,
    )
    .map((entry) => entry.action);
  return ranked.length > 0 ? ranked : [{ action: "reply", label: replyLabel, icon: "email" }];
}
