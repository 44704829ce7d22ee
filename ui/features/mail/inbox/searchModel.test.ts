import { searchCommandForEnter, searchEntries, withRecentSearch, type SearchEntry } from "./searchModel";

const kinds = (entries: SearchEntry[]) => entries.map((entry) => (entry.kind === "suggestion" ? entry.label : entry.kind));

describe("searchEntries", () => {
  it("empty text: up to three recent searches, then every suggestion", () => {
    const entries = searchEntries("", ["a", "b", "c", "d"], "en");
    expect(kinds(entries)).toEqual([
      "recent",
      "recent",
      "recent",
      "Passwords and login",
      "Invoices and bills",
      "Meeting invitations",
      "Contracts",
      "Unanswered (waiting)",
    ]);
  });

  it("one character: no AI entry, suggestions whose label or query contain it", () => {
    expect(kinds(searchEntries("w", [], "en"))).toEqual(["Passwords and login", "Unanswered (waiting)"]);
  });

  it("two characters: the AI entry first; matching is case-insensitive on label or query", () => {
    expect(kinds(searchEntries("INVOICE", ["x"], "en"))).toEqual(["ai", "Invoices and bills"]);
    expect(kinds(searchEntries("invoice", [], "da"))).toEqual(["ai", "Fakturaer og regninger"]);
  });

  it("an unknown language uses the Danish suggestions", () => {
    expect(kinds(searchEntries("", [], "fr"))[0]).toBe("Adgangskoder og login");
  });
});

it("recent searches: newest first, no duplicates, at most five", () => {
  let recent: string[] = [];
  for (const text of ["a", "b", "c", "a", "d", "e", "f"]) recent = withRecentSearch(recent, text);
  expect(recent).toEqual(["f", "e", "d", "a", "c"]);
});

describe("searchCommandForEnter", () => {
  const suggestion: SearchEntry = { kind: "suggestion", label: "Contracts", query: "contract agreement signature" };
  it.each([
    ["one character does nothing", "a", undefined, false, { kind: "none" }],
    ["blank text does nothing", "   ", undefined, false, { kind: "none" }],
    ["nothing highlighted starts the AI search", "faktura", undefined, false, { kind: "ai", text: "faktura" }],
    ["the highlighted AI entry", "faktura", { kind: "ai", text: "faktura" }, false, { kind: "ai", text: "faktura" }],
    ["a highlighted suggestion becomes a plain search", "co", suggestion, false, { kind: "plain", query: "contract agreement signature" }],
    ["a highlighted recent search with empty text", "", { kind: "recent", query: "tilbud" }, false, { kind: "plain", query: "tilbud" }],
    ["Shift+Enter searches the mailbox", "faktura", suggestion, true, { kind: "mailbox", text: "faktura" }],
    ["Shift+Enter with one character does nothing", "f", undefined, true, { kind: "none" }],
  ] as const)("%s", (_name, text, highlighted, shift, expected) => {
    expect(searchCommandForEnter(text, highlighted as SearchEntry | undefined, shift)).toEqual(expected);
  });
});
