// The word lists are Danish, as the service writes its descriptors; "uformel" contains "formel"
// and so counts on both sides.
const FORMAL_WORDS = ["professionel", "formel", "høflig", "respektfuld", "traditionel", "saglig", "præcis", "seriøs"];
const INFORMAL_WORDS = ["uformel", "afslappet", "personlig", "hverdagsagtig", "venlig", "casual", "direkte", "spontan"];

/** 0 is informal, 100 formal; 50 when the descriptors say nothing either way. */
export function formalityScore(descriptors: readonly string[]): number {
  let formal = 0;
  let informal = 0;
  for (const descriptor of descriptors) {
    const lower = descriptor.toLowerCase();
    if (FORMAL_WORDS.some((word) => lower.includes(word))) formal += 1;
    if (INFORMAL_WORDS.some((word) => lower.includes(word))) informal += 1;
  }
  if (formal + informal === 0) return 50;
  return Math.round((formal / (formal + informal)) * 100);
}

export type FormalityLabel = "informal" | "balanced" | "formal";

export function formalityLabel(score: number): FormalityLabel {
  if (score <= 40) return "informal";
  if (score >= 60) return "formal";
  return "balanced";
}
