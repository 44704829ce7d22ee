import type { FrameCommand } from "../commands/frameCommands";
import { filterPalette, moveSelection } from "./paletteModel";

const labels = (query: string, language: "da" | "en" = "en") =>
  filterPalette(query, language).listed.map((entry) => entry.label);

describe("palette filtering", () => {
  it("lists every palette command grouped in category order when the query is empty", () => {
    const { groups, listed } = filterPalette("", "en");
    expect(groups.map((group) => group.category)).toEqual(["ai", "navigation", "action", "search"]);
    expect(listed).toHaveLength(15);
    expect(listed.map((entry) => entry.index)).toEqual([...Array(15).keys()]);
    expect(listed.map((entry) => entry.command.id)).not.toContain("open-command-palette");
  });

  it("matches 'go to' against the navigation commands only, case-insensitively", () => {
    // "Help & Guides" is a navigation command too, but its label has no "go to".
    expect(labels("GO TO")).toEqual([
      "Go to Dashboard", "Go to Inbox", "Go to Tasks", "Go to Calendar", "Go to Deals",
      "Go to Customers", "Go to AI Control Center", "Go to Knowledge Base", "Go to Settings",
    ]);
  });

  it.each([
    ["sidebar", "en", ["Toggle sidebar"]],
    ["xyz", "en", []],
    ["søg", "da", ["Søg i emails"]],
    ["briefing", "da", ["Morning Briefing"]],
    ["kladder", "da", ["Gennemgå kladder"]],
    ["  ", "en", []],
  ] as const)("the query %j in %s lists %j", (query, language, expected) => {
    expect(labels(query, language)).toEqual(expected);
  });

  it("keeps table order inside a group regardless of where categories appear in the table", () => {
    const command = (id: string, category: "ai" | "search"): FrameCommand => ({
      id, icon: (() => null) as unknown as FrameCommand["icon"], palette: { category, label: { da: id, en: id } },
      perform: () => {},
    });
    const { listed } = filterPalette("", "en", [command("s1", "search"), command("a1", "ai"), command("s2", "search")]);
    expect(listed.map((entry) => [entry.label, entry.index])).toEqual([["a1", 0], ["s1", 1], ["s2", 2]]);
  });
});

describe("palette selection", () => {
  it.each([
    [0, -1, 5, 0],
    [4, 1, 5, 4],
    [2, 1, 5, 3],
    [2, -1, 5, 1],
    [0, 1, 0, 0],
  ] as const)("from %i by %i over %i commands gives %i", (selected, step, count, expected) => {
    expect(moveSelection(selected, step, count)).toBe(expected);
  });
});
