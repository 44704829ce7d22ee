/** A draft as paragraphs: the unit the composer regenerates, refines and deletes. */

/** The trimmed text split at every run of two or more newlines; blank pieces are dropped. */
export function splitSections(text: string): string[] {
  const trimmed = text.trim();
  if (trimmed === "") return [];
  return trimmed.split(/\n{2,}/).filter((piece) => piece.trim() !== "");
}

export function joinSections(sections: readonly string[]): string {
  return sections.join("\n\n");
}

/** What a paragraph request sends: the text around the section and the section itself. */
export interface SectionParts {
  before: string;
  after: string;
  oldSection: string;
}

export function sectionParts(sections: readonly string[], index: number): SectionParts {
  return {
    before: joinSections(sections.slice(0, index)).trim(),
    after: joinSections(sections.slice(index + 1)).trim(),
    oldSection: sections[index] ?? "",
  };
}

export function replaceSection(sections: readonly string[], index: number, text: string): string {
  return joinSections(sections.map((section, position) => (position === index ? text.trim() : section)));
}

export function removeSection(sections: readonly string[], index: number): string {
  return joinSections(sections.filter((_, position) => position !== index));
}

/** A streamed paragraph stays one paragraph: blank lines inside it become single line breaks. */
export function collapseBlankLines(text: string): string {
  return text.replace(/\n{2,}/g, "\n");
}

/** Clicking the selected section deselects it; a selection that no longer exists is none. */
export function toggledSelection(selected: number | null, clicked: number): number | null {
  return selected === clicked ? null : clicked;
}

export function validSelection(selected: number | null, sectionCount: number): number | null {
  return selected !== null && selected < sectionCount ? selected : null;
}
