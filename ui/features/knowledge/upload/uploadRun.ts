import type { UploadJobResult, UploadJobStatus } from "../knowledgeRecords";

// One upload from the files the user chose to the job's end: the stage the dialog shows, the
// per-file rows, the counts. Pure steps, so every end state can be checked without a network.

export type UploadStage =
  | "idle"
  | "uploading"
  | "analyzing"
  | "routing"
  | "processing-faq"
  | "processing-knowledge"
  | "processing-both"
  | "success"
  | "error";

export type UploadFileState = "sending" | "processing" | "done" | "failed";

export interface UploadFileEntry {
  name: string;
  size: number;
  /** Share of the file's bytes sent, 0–100. */
  sent: number;
  state: UploadFileState;
  error: string | null;
}

export interface UploadCounts {
  faqs: number;
  chunks: number;
  documents: number;
}

export interface UploadRun {
  id: number;
  files: UploadFileEntry[];
  stage: UploadStage;
  /** The stage that failed, for the step boxes. */
  failedAt: UploadStage | null;
  progress: number;
  jobId: string | null;
  /** The job is followed (polling). */
  running: boolean;
  counts: UploadCounts | null;
  error: string | null;
}

export const UPLOAD_FAILED = "Upload failed";

export function startRun(id: number, files: readonly { name: string; size: number }[]): UploadRun {
  return {
    id,
    files: files.map((file) => ({ name: file.name, size: file.size, sent: 0, state: "sending", error: null })),
    stage: "uploading",
    failedAt: null,
    progress: 0,
    jobId: null,
    running: false,
    counts: null,
    error: null,
  };
}

/**
 * Spreads the body's sent bytes over the files in the order they go out: the form's framing
 * is shared out in proportion, so the last file reaches 100 only when the body is complete.
 */
export function sentPerFile(sizes: readonly number[], loaded: number, total: number): number[] {
  const content = sizes.reduce((sum, size) => sum + size, 0);
  const share = total > 0 ? Math.min(1, Math.max(0, loaded / total)) : 0;
  const sentBytes = share * content;
  let offset = 0;
  return sizes.map((size) => {
    const start = offset;
    offset += size;
    if (size === 0) return share >= 1 || sentBytes > start ? 100 : 0;
    return Math.round(Math.min(1, Math.max(0, (sentBytes - start) / size)) * 100);
  });
}

export function withBytesSent(run: UploadRun, loaded: number, total: number): UploadRun {
  const sent = sentPerFile(run.files.map((file) => file.size), loaded, total);
  return { ...run, files: run.files.map((file, index) => ({ ...file, sent: sent[index] ?? file.sent })) };
}

export function withJobStarted(run: UploadRun, jobId: string): UploadRun {
  return { ...run, jobId, running: true, files: run.files.map((file) => ({ ...file, sent: 100, state: "processing" })) };
}

export function withUploadFailed(run: UploadRun, message: string | null): UploadRun {
  const error = message || UPLOAD_FAILED;
  return {
    ...run,
    stage: "error",
    failedAt: run.stage,
    running: false,
    error,
    files: run.files.map((file) => ({ ...file, state: "failed", error })),
  };
}

/** The stage a job status shows; null for a status the dialog does not know (poll on). */
export function stageForStatus(status: string): UploadStage | null {
  switch (status) {
    case "pending":
    case "uploading":
      return "uploading";
    case "analyzing":
      return "analyzing";
    case "routing":
      return "routing";
    case "processing":
      return "processing-faq";
    case "completed":
      return "success";
    case "failed":
      return "error";
    default:
      return null;
  }
}

/** Which branch the finished job took: both, FAQs only, chunks only, or neither. */
export function completionStage(result: UploadJobResult): UploadStage {
  if (result.faqCount > 0 && result.totalChunks > 0) return "processing-both";
  if (result.faqCount > 0) return "processing-faq";
  if (result.totalChunks > 0) return "processing-knowledge";
  return "success";
}

/** A problem the service reports for one file names it first ("name: why"). */
function errorForFile(errors: readonly string[], name: string): string | null {
  const found = errors.find((error) => error === name || error.startsWith(`${name}:`));
  if (found === undefined) return null;
  return found.startsWith(`${name}:`) ? found.slice(name.length + 1).trim() || found : found;
}

/**
 * The next state after a status answer. A completed job with a result shows its branch first;
 * `settleRun` turns that into success half a second later.
 */
export function withJobStatus(run: UploadRun, status: UploadJobStatus): UploadRun {
  if (!run.running) return run;
  const stage = stageForStatus(status.status);
  if (stage === null) return run;
  if (stage === "error") return { ...withUploadFailed(run, status.error), failedAt: run.stage };
  if (stage !== "success") return { ...run, stage, progress: status.progressPercent };

  const result = status.result;
  const files = run.files.map((file) => {
    const error = result ? errorForFile(result.errors, file.name) : null;
    return { ...file, state: error === null ? ("done" as const) : ("failed" as const), error };
  });
  if (!result) return { ...run, stage: "success", progress: 100, running: false, counts: null, files };
  return {
    ...run,
    stage: completionStage(result),
    progress: 100,
    running: false,
    counts: { faqs: result.faqCount, chunks: result.totalChunks, documents: result.documentCount },
    files,
  };
}

/** A finished job's branch stage becomes success; other stages stay. */
export function settleRun(run: UploadRun): UploadRun {
  const settling = !run.running && run.stage.startsWith("processing-") && run.progress === 100;
  return settling ? { ...run, stage: "success" } : run;
}

export type StepState = "pending" | "active" | "complete" | "skipped" | "error";

export interface UploadSteps {
  fileReceived: StepState;
  contentAnalysis: StepState;
  smartRouting: StepState;
  faqExtraction: StepState;
  vectorEmbedding: StepState;
  /** The flow splits into its two branches once routing is reached. */
  branched: boolean;
}

const stageOrder: Record<UploadStage, number> = {
  idle: -1,
  uploading: 0,
  analyzing: 1,
  routing: 2,
  "processing-faq": 3,
  "processing-knowledge": 3,
  "processing-both": 3,
  success: 4,
  error: -1,
};

/** The step boxes of the dialog for a run's stage. */
export function uploadSteps(run: Pick<UploadRun, "stage" | "failedAt" | "counts">): UploadSteps {
  const { stage, counts } = run;
  if (stage === "success") {
    return {
      fileReceived: "complete",
      contentAnalysis: "complete",
      smartRouting: "complete",
      faqExtraction: counts && counts.faqs > 0 ? "complete" : "skipped",
      vectorEmbedding: counts && counts.chunks > 0 ? "complete" : "skipped",
      branched: true,
    };
  }
  if (stage === "error") {
    const failed = run.failedAt ? stageOrder[run.failedAt] : 0;
    const at = (index: number): StepState => (index <= failed ? "error" : "pending");
    return { fileReceived: at(0), contentAnalysis: at(1), smartRouting: at(2), faqExtraction: at(3), vectorEmbedding: at(3), branched: failed >= 2 };
  }
  const current = stageOrder[stage];
  const linear = (index: number): StepState => (index < current ? "complete" : index === current ? "active" : "pending");
  const branch = (mine: boolean): StepState => (current < 3 ? "pending" : mine ? "active" : "pending");
  return {
    fileReceived: linear(0),
    contentAnalysis: linear(1),
    smartRouting: linear(2),
    faqExtraction: branch(stage === "processing-faq" || stage === "processing-both"),
    vectorEmbedding: branch(stage === "processing-knowledge" || stage === "processing-both"),
    branched: current >= 2,
  };
}
