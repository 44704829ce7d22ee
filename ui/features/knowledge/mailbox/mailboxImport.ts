import { userMessageForError } from "@/core/api";
import type { Integration } from "@/features/account";
import type { FaqGeneration, KnowledgeImport } from "../api";

export type ImportOutput = "faq" | "knowledge" | "both";
export type MailboxProvider = "gmail" | "outlook";

export const EMAIL_COUNTS = [100, 200, 300, 400, 500] as const;
export const IMPORT_STEP_COUNT = 5;
export const CLOSE_AFTER_SUCCESS_MS = 2000;
export const STEP_ADVANCE_MS = 3000;

/** The connected mailboxes, Gmail first: the first one is preselected. */
export function connectedProviders(integrations: readonly Integration[]): MailboxProvider[] {
  const connected = (type: MailboxProvider) => integrations.some((integration) => integration.type === type && integration.connected);
  return (["gmail", "outlook"] as const).filter(connected);
}

const phaseSteps: Record<string, number> = {
  initializing: 0, fetching_emails: 0, fetching: 0,
  matching_threads: 1, matching: 1,
  extracting_qa: 2, extracting: 2, analyzing: 2,
  generating_faqs: 3, generating: 3,
  saving: 4, finalizing: 4, completed: 4,
};

/** The progress step of a phase; null for a phase without one (the steps then advance by time). */
export function stepForPhase(phase: string | null): number | null {
  return phase !== null && phase in phaseSteps ? phaseSteps[phase]! : null;
}

/** The circle's percentage: the given progress, else the step's share. */
export function shownPercent(progress: number | null, step: number): number {
  return progress ?? Math.round(((step + 1) / IMPORT_STEP_COUNT) * 100);
}

export interface ImportStatistics {
  emailsScanned?: number | null;
  threadsFound?: number | null;
  qaPairsFound?: number | null;
  faqsCreated?: number | null;
  emailsIncluded?: number | null;
  chunkCount?: number | null;
}

export interface ImportState {
  running: boolean;
  progress: number | null;
  phase: string | null;
  message: string;
  error: string | null;
  statistics: ImportStatistics | null;
  /** The import worked: the dialog reports it and closes after two seconds. */
  succeeded: boolean;
}

export const initialImport: ImportState = { running: false, progress: null, phase: null, message: "", error: null, statistics: null, succeeded: false };

export interface ImportOperations {
  generateFaqs: (provider: MailboxProvider, count: number) => Promise<FaqGeneration>;
  importKnowledge: (provider: MailboxProvider, count: number) => Promise<KnowledgeImport>;
}

const faqStatistics = (answer: FaqGeneration): ImportStatistics => ({
  emailsScanned: answer.emailsScanned,
  threadsFound: answer.threadsFound,
  qaPairsFound: answer.qaPairsFound,
  faqsCreated: answer.createdCount,
});

/**
 * Runs one mailbox import and reports every state the dialog shows. Failures end in an error
 * state; the promise itself never rejects.
 */
export async function runMailboxImport(
  output: ImportOutput,
  provider: MailboxProvider,
  count: number,
  operations: ImportOperations,
  language: string,
  report: (state: ImportState) => void,
): Promise<void> {
  const mapped = (text: string | null, fallback: string) => (text ? userMessageForError(text, language) : fallback);
  const failed = (error: string, statistics: ImportStatistics | null = null, phase = "error", message = "") =>
    report({ running: false, progress: 100, phase, message, error, statistics, succeeded: false });
  report({ ...initialImport, running: true, progress: 0 });
  try {
    if (output === "faq") {
      const answer = await operations.generateFaqs(provider, count);
      if (!answer.success) {
        failed(mapped(answer.error, "Kunne ikke generere FAQ'er fra mailbox"), faqStatistics(answer), answer.phase ?? "error", answer.statusMessage ?? "");
        return;
      }
      report({ running: false, progress: answer.progressPercentage ?? 100, phase: answer.phase ?? "completed", message: answer.statusMessage ?? "",
        error: null, statistics: faqStatistics(answer), succeeded: true });
      return;
    }
    if (output === "knowledge") {
      const answer = await operations.importKnowledge(provider, count);
      if (!answer.success) {
        failed(mapped(answer.error, "Kunne ikke synkronisere mailbox til vidensbase."));
        return;
      }
      report({ running: false, progress: 100, phase: "completed", error: null, succeeded: true,
        message: `${answer.emailsIncluded ?? 0} mails er nu søgbare i vidensbasen. ${answer.chunkCount ?? 0} segmenter oprettet.`,
        statistics: { emailsIncluded: answer.emailsIncluded, chunkCount: answer.chunkCount } });
      return;
    }
    report({ ...initialImport, running: true, progress: 30, message: "Opretter FAQ'er..." });
    const faqs = await operations.generateFaqs(provider, count);
    if (!faqs.success) {
      failed(mapped(faqs.error, "Kunne ikke generere FAQ'er."), faqStatistics(faqs), faqs.phase ?? "error", faqs.statusMessage ?? "");
      return;
    }
    report({ ...initialImport, running: true, progress: 70, message: "Opretter søgbar vidensbase...", statistics: faqStatistics(faqs) });
    // The FAQs are made whatever happens to the second half; its failure only changes the message.
    const knowledge = await operations.importKnowledge(provider, count).catch(
      (error: unknown): KnowledgeImport => ({ success: false, emailsIncluded: null, chunkCount: null, error: error instanceof Error ? error.message : null }),
    );
    const created = faqs.createdCount ?? 0;
    const message = knowledge.success
      ? `${created} FAQ'er og søgbar vidensbase (${knowledge.emailsIncluded ?? 0} mails) oprettet.`
      : `${created} FAQ'er oprettet. Vidensbase: ${knowledge.error ?? "Fejl"}.`;
    report({ running: false, progress: 100, phase: "completed", message, error: null, succeeded: true,
      statistics: { ...faqStatistics(faqs), emailsIncluded: knowledge.emailsIncluded, chunkCount: knowledge.chunkCount } });
  } catch (error) {
    failed(mapped(error instanceof Error ? error.message : null, "Der opstod en fejl ved synkronisering"));
  }
}
