import type { Integration } from "@/features/account";
import { readFaqGeneration, readKnowledgeImport } from "../knowledgeRecords";
import { connectedProviders, runMailboxImport, shownPercent, stepForPhase, type ImportOperations, type ImportState } from "./mailboxImport";

const faqAnswer = (fields: Record<string, unknown>) => readFaqGeneration({ success: true, emails_scanned: 100, threads_found: 20, qa_pairs_found: 9, created_count: 6, ...fields });
const knowledgeAnswer = (fields: Record<string, unknown>) => readKnowledgeImport({ success: true, emails_included: 180, chunk_count: 240, ...fields });

async function run(output: "faq" | "knowledge" | "both", operations: ImportOperations): Promise<ImportState[]> {
  const states: ImportState[] = [];
  await runMailboxImport(output, "outlook", 200, operations, "da", (state) => states.push(state));
  return states;
}

describe("mailbox import", () => {
  it("preselects Outlook when it is the only connected mailbox", () => {
    const mailbox = (type: string, connected: boolean): Integration => ({ type, connected, metadata: {} });
    expect(connectedProviders([mailbox("gmail", false), mailbox("outlook", true)])).toEqual(["outlook"]);
    expect(connectedProviders([mailbox("outlook", true), mailbox("gmail", true)])).toEqual(["gmail", "outlook"]);
    expect(connectedProviders([mailbox("imap", true)])).toEqual([]);
  });

  it("FAQ only: reports the statistics and succeeds with the service's phase and progress", async () => {
    const generateFaqs = vi.fn(async () => faqAnswer({ phase: "saving", progress_percentage: 95 }));
    const states = await run("faq", { generateFaqs, importKnowledge: vi.fn() });
    expect(generateFaqs).toHaveBeenCalledWith("outlook", 200);
    expect(states.at(-1)).toMatchObject({ succeeded: true, phase: "saving", progress: 95, error: null,
      statistics: { emailsScanned: 100, threadsFound: 20, qaPairsFound: 9, faqsCreated: 6 } });
  });

  it("FAQ only: a refused generation keeps its statistics and shows the fallback sentence", async () => {
    const states = await run("faq", { generateFaqs: async () => faqAnswer({ success: false, created_count: 0 }), importKnowledge: vi.fn() });
    expect(states.at(-1)).toMatchObject({ succeeded: false, phase: "error", progress: 100, error: "Kunne ikke generere FAQ'er fra mailbox", statistics: { emailsScanned: 100 } });
  });

  it("knowledge only: the Danish result sentence", async () => {
    const states = await run("knowledge", { generateFaqs: vi.fn(), importKnowledge: async () => knowledgeAnswer({}) });
    expect(states.at(-1)).toMatchObject({ succeeded: true, phase: "completed", progress: 100, message: "180 mails er nu søgbare i vidensbasen. 240 segmenter oprettet." });
  });

  it.each([
    ["refuses", async () => knowledgeAnswer({ success: false, error: "Ingen tråde" }), "6 FAQ'er oprettet. Vidensbase: Ingen tråde."],
    ["throws", async () => { throw new Error("timeout"); }, "6 FAQ'er oprettet. Vidensbase: timeout."],
  ])("both: a knowledge import that %s still reports the FAQ count and succeeds", async (_case, importKnowledge, message) => {
    const states = await run("both", { generateFaqs: async () => faqAnswer({}), importKnowledge });
    expect(states.map((state) => [state.progress, state.message])).toEqual([
      [0, ""],
      [30, "Opretter FAQ'er..."],
      [70, "Opretter søgbar vidensbase..."],
      [100, message],
    ]);
    expect(states.at(-1)).toMatchObject({ succeeded: true, statistics: { faqsCreated: 6 } });
  });

  it("both: success names the FAQs and the mails", async () => {
    const states = await run("both", { generateFaqs: async () => faqAnswer({}), importKnowledge: async () => knowledgeAnswer({}) });
    expect(states.at(-1)?.message).toBe("6 FAQ'er og søgbar vidensbase (180 mails) oprettet.");
  });

  it("a thrown failure ends in the error state with the mapped message", async () => {
    const states = await run("faq", { generateFaqs: async () => { throw new Error(""); }, importKnowledge: vi.fn() });
    expect(states.at(-1)).toMatchObject({ succeeded: false, phase: "error", progress: 100, error: "Der opstod en fejl ved synkronisering" });
  });
});

describe("import progress", () => {
  it.each([
    ["initializing", 0], ["fetching", 0], ["matching_threads", 1], ["analyzing", 2], ["generating", 3], ["finalizing", 4], ["completed", 4], ["error", null], [null, null],
  ] as const)("phase %s is step %s", (phase, step) => {
    expect(stepForPhase(phase)).toBe(step);
  });

  it("without a given progress the circle shows the step's share", () => {
    expect(shownPercent(null, 0)).toBe(20);
    expect(shownPercent(null, 2)).toBe(60);
    expect(shownPercent(45, 2)).toBe(45);
  });
});
