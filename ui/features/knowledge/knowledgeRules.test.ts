import { readFaqTemplate, readKnowledgeDocument } from "./knowledgeRecords";
import { activityCounters, animatedValue, filterDocuments, filterFaqs, formatFileSize, knowledgeCounters, sortForActivity, splitKeywords } from "./knowledgeRules";

const templates = [
  readFaqTemplate({ id: "f1", question: "Hvad koster levering?", answer_template: "49 kr.", usage_count: 4 }),
  readFaqTemplate({ id: "f2", question: "Åbningstider", answer_template: "Vi har åbent 9-17, også LØRDAG", usage_count: 0 }),
  readFaqTemplate({ id: "f3", question: "Returret", answer_template: "30 dage" }),
];
const documents = [
  readKnowledgeDocument({ id: "d1", filename: "Prisliste 2026.pdf", usage_count: 2, updated_at: "2026-03-01T10:00:00Z" }),
  readKnowledgeDocument({ id: "d2", filename: "Handelsbetingelser.docx", usage_count: 9, last_used_at: "2026-01-01T10:00:00Z", updated_at: "2026-04-01T10:00:00Z" }),
  readKnowledgeDocument({ id: "d3", filename: "noter.md", updated_at: "2026-02-01T10:00:00Z" }),
];

describe("the knowledge page's counters and filters", () => {
  it("counts templates, documents and the templates' uses", () => {
    expect(knowledgeCounters(templates, documents)).toEqual({ faqs: 3, documents: 3, searches: 4 });
    expect(knowledgeCounters([], [])).toEqual({ faqs: 0, documents: 0, searches: 0 });
  });

  it.each([
    ["question, any case", "LEVERING", ["f1"]],
    ["answer text", "lørdag", ["f2"]],
    ["blank shows all", "  ", ["f1", "f2", "f3"]],
  ])("filters FAQs by %s", (_case, search, ids) => {
    expect(filterFaqs(templates, search).map((template) => template.id)).toEqual(ids);
  });

  it("filters documents by file name only", () => {
    expect(filterDocuments(documents, "PRIS").map((document) => document.id)).toEqual(["d1"]);
    expect(filterDocuments(documents, "49 kr")).toEqual([]);
  });

  it("reads a missing enabled as true and a missing chunk count as 0", () => {
    expect(documents[0]).toMatchObject({ enabled: true, chunkCount: 0, fileType: null });
    expect(readKnowledgeDocument({ id: "x", enabled: false }).enabled).toBe(false);
  });
});

describe("keyword fields", () => {
  it.each([
    ["a, ,b", ["a", "", "b"]],
    [" levering , fragt,tid ", ["levering", "fragt", "tid"]],
    ["", []],
    ["   ", []],
  ])("%j is saved as %j", (field, keywords) => {
    expect(splitKeywords(field)).toEqual(keywords);
  });
});

describe("file sizes", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1024 * 1024 - 1, "1024.0 KB"],
    [1024 * 1024, "1.0 MB"],
    [5.25 * 1024 * 1024, "5.3 MB"],
  ])("%i bytes read %s", (bytes, shown) => {
    expect(formatFileSize(bytes)).toBe(shown);
  });
});

describe("counter animation", () => {
  it.each([
    [0, 0],
    [600, 88],
    [1200, 100],
    [5000, 100],
  ])("from 0 to 100 at %i ms shows %i", (elapsed, shown) => {
    expect(animatedValue(0, 100, elapsed)).toBe(shown);
  });

  it("counts down as well as up", () => {
    expect(animatedValue(10, 4, 1200)).toBe(4);
    expect(animatedValue(10, 4, 300)).toBe(7);
  });
});

describe("knowledge activity", () => {
  it("sorts by use, or by last use falling back to the last change", () => {
    expect(sortForActivity(documents, "most-used").map((document) => document.id)).toEqual(["d2", "d1", "d3"]);
    expect(sortForActivity(documents, "recent").map((document) => document.id)).toEqual(["d1", "d3", "d2"]);
  });

  it("counts the documents, their uses and those used at all", () => {
    expect(activityCounters(documents)).toEqual({ total: 3, timesUsed: 11, active: 2 });
  });
});
