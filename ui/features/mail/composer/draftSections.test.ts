import { collapseBlankLines, removeSection, replaceSection, sectionParts, splitSections, toggledSelection, validSelection } from "./draftSections";

describe("splitting a draft into sections", () => {
  it.each([
    ["an empty text", "", []],
    ["only white space", "  \n\n \n", []],
    ["one paragraph with single line breaks", "Hej Ann,\nTak for sidst.", ["Hej Ann,\nTak for sidst."]],
    ["three blank lines and one blank line as separators", "Hej Ann,\n\n\n\nTak for mailen.\n\nMvh Bo", ["Hej Ann,", "Tak for mailen.", "Mvh Bo"]],
    ["surrounding white space", "\n\n  Hej\n\nMvh  \n", ["Hej", "Mvh"]],
  ])("%s", (_name, text, sections) => {
    expect(splitSections(text)).toEqual(sections);
  });

  it("deleting the middle of three sections leaves the others one blank line apart", () => {
    const sections = splitSections("Hej Ann,\n\n\n\nTak for mailen.\n\nMvh Bo");
    expect(removeSection(sections, 1)).toBe("Hej Ann,\n\nMvh Bo");
  });

  it("the text around a section is its neighbours joined by blank lines", () => {
    const sections = ["A", "B", "C", "D"];
    expect(sectionParts(sections, 0)).toEqual({ before: "", after: "B\n\nC\n\nD", oldSection: "A" });
    expect(sectionParts(sections, 2)).toEqual({ before: "A\n\nB", after: "D", oldSection: "C" });
  });

  it("a replaced section is trimmed into its place", () => {
    expect(replaceSection(["A", "B", "C"], 1, "  Nyt B \n")).toBe("A\n\nNyt B\n\nC");
  });

  it("a streamed section with a blank line inside stays one section", () => {
    const draft = replaceSection(["A", "B"], 0, collapseBlankLines("Første linje\n\n\nAnden linje").trim());
    expect(splitSections(draft)).toEqual(["Første linje\nAnden linje", "B"]);
  });

  it("selection: a click on the selected section clears it; one past the end is none", () => {
    expect(toggledSelection(null, 1)).toBe(1);
    expect(toggledSelection(1, 1)).toBeNull();
    expect(toggledSelection(1, 2)).toBe(2);
    expect(validSelection(2, 2)).toBeNull();
    expect(validSelection(1, 2)).toBe(1);
  });
});
