import { AlertCircle, Check, CircleDashed, FileText, Loader2, Minus } from "lucide-react";
import type { Texts } from "@/core/i18n";
import type { knowledgeTexts } from "../texts";
import { KnowledgeDialog, primaryButton, secondaryButton } from "../ui";
import { uploadSteps, type StepState, type UploadFileEntry, type UploadRun, type UploadStage } from "./uploadRun";

type KnowledgeTexts = Texts<(typeof knowledgeTexts)["da"]>;

function stageTitle(stage: UploadStage, texts: KnowledgeTexts): string {
  switch (stage) {
    case "analyzing": return texts.analyzing;
    case "routing": return texts.routing;
    case "processing-faq": return texts.processingFaq;
    case "processing-knowledge": return texts.processingKnowledge;
    case "processing-both": return texts.processingBoth;
    case "success": return texts.success;
    case "error": return texts.error;
    default: return texts.uploading;
  }
}

const stepTone: Record<StepState, string> = {
  pending: "border-line text-ink-muted",
  active: "border-accent-500 bg-accent-50 text-accent-700 dark:bg-accent-500/10 dark:text-accent-200",
  complete: "border-emerald-500/60 bg-emerald-50 text-emerald-800 dark:bg-emerald-500/10 dark:text-emerald-200",
  skipped: "border-dashed border-line text-ink-muted opacity-60",
  error: "border-red-500/60 bg-red-50 text-red-800 dark:bg-red-500/10 dark:text-red-200",
};

function StepIcon({ state }: { state: StepState }) {
  if (state === "active") return <Loader2 className="size-4 animate-spin" aria-hidden="true" />;
  if (state === "complete") return <Check className="size-4" aria-hidden="true" />;
  if (state === "error") return <AlertCircle className="size-4" aria-hidden="true" />;
  if (state === "skipped") return <Minus className="size-4" aria-hidden="true" />;
  return <CircleDashed className="size-4" aria-hidden="true" />;
}

function StepBox({ label, state, detail }: { label: string; state: StepState; detail?: string }) {
  return (
    <li data-step-state={state} className={`flex items-center gap-2 rounded-xl border px-3 py-2 text-sm ${stepTone[state]}`}>
      <StepIcon state={state} />
      <span className="font-medium">{label}</span>
      {detail && <span className="ml-auto text-xs">{detail}</span>}
    </li>
  );
}

function FileRow({ file, texts }: { file: UploadFileEntry; texts: KnowledgeTexts }) {
  const label = file.state === "failed" ? texts.fileFailed : file.state === "done" ? texts.fileDone : file.state === "processing" ? texts.fileProcessing : `${file.sent} %`;
  return (
    <li className="py-2" aria-label={file.name}>
      <div className="flex items-center gap-2 text-sm">
        <FileText className="size-4 shrink-0 text-ink-muted" aria-hidden="true" />
        <span className="min-w-0 flex-1 truncate">{file.name}</span>
        <span className={`text-xs ${file.state === "failed" ? "text-red-600 dark:text-red-400" : "text-ink-muted"}`}>{label}</span>
      </div>
      <div className="mt-1 h-1 overflow-hidden rounded-full bg-surface-muted" role="progressbar" aria-label={file.name} aria-valuemin={0} aria-valuemax={100} aria-valuenow={file.sent}>
        <div className={`h-full rounded-full transition-[width] duration-150 ${file.state === "failed" ? "bg-red-500" : file.state === "done" ? "bg-emerald-500" : "bg-accent-500"}`}
          style={{ width: `${file.sent}%` }} />
      </div>
      {file.error && <p className="mt-1 text-xs text-red-600 dark:text-red-400">{file.error}</p>}
    </li>
  );
}

/** The flow of one upload: its files, the step boxes of the job and the end state. */
export function UploadDialog({ run, texts, onClose }: { run: UploadRun | null; texts: KnowledgeTexts; onClose: () => void }) {
  if (!run) return null;
  const steps = uploadSteps(run);
  const counts = run.counts;
  const ended = run.stage === "success" || run.stage === "error";
  const branchDetail = (count: number | undefined, label: string) => (run.stage === "success" && count ? `${count} ${label}` : undefined);
  return (
    <KnowledgeDialog open title={stageTitle(run.stage, texts)} description={run.files.map((file) => file.name).join(", ")}
      onOpenChange={(open) => !open && onClose()} closeLabel={texts.close}>
      <ul className="max-h-48 divide-y divide-line overflow-y-auto" aria-label={texts.uploading}>
        {run.files.map((file, index) => <FileRow key={`${index}-${file.name}`} file={file} texts={texts} />)}
      </ul>
      <ol className="mt-4 flex flex-col gap-2">
        <StepBox label={texts.fileReceived} state={steps.fileReceived} />
        <StepBox label={texts.contentAnalysis} state={steps.contentAnalysis} detail={run.stage === "analyzing" ? `${run.progress}%` : undefined} />
        <StepBox label={texts.smartRouting} state={steps.smartRouting} />
      </ol>
      {steps.branched && (
        <div className="mt-2 grid grid-cols-2 gap-2">
          <div>
            <p className="mb-1 text-[0.65rem] font-semibold tracking-wider text-ink-muted">{texts.faqPath}</p>
            <ol><StepBox label={texts.faqExtraction} state={steps.faqExtraction} detail={branchDetail(counts?.faqs, texts.faqsCreated)} /></ol>
          </div>
          <div>
            <p className="mb-1 text-[0.65rem] font-semibold tracking-wider text-ink-muted">{texts.knowledgePath}</p>
            <ol><StepBox label={texts.vectorEmbedding} state={steps.vectorEmbedding} detail={branchDetail(counts?.chunks, texts.chunksCreated)} /></ol>
          </div>
        </div>
      )}
      {!ended && (
        <div className="mt-4">
          <div className="h-1.5 overflow-hidden rounded-full bg-surface-muted">
            <div className="h-full rounded-full bg-accent-500 transition-[width] duration-150" style={{ width: `${Math.min(100, run.progress)}%` }} />
          </div>
          {run.jobId && <p className="mt-3 text-xs text-ink-muted">{texts.canCloseHint}</p>}
        </div>
      )}
      {run.stage === "success" && (
        <div className="mt-5">
          {counts && (
            <dl className="grid grid-cols-3 gap-2 text-center">
              {[[counts.documents, texts.documentsProcessed], [counts.chunks, texts.chunksCreated], [counts.faqs, texts.faqsCreated]]
                .filter(([count]) => Number(count) > 0)
                .map(([count, label]) => (
                  <div key={String(label)} className="rounded-xl bg-surface-muted p-3">
                    <dt className="text-xs text-ink-muted">{label}</dt>
                    <dd className="font-display text-xl font-semibold">{count}</dd>
                  </div>
                ))}
            </dl>
          )}
          <div className="mt-4 flex justify-end"><button type="button" className={primaryButton} onClick={onClose} autoFocus>{texts.close}</button></div>
        </div>
      )}
      {run.stage === "error" && (
        <div className="mt-5">
          <p role="alert" className="rounded-xl bg-red-50 p-3 text-sm text-red-800 dark:bg-red-500/10 dark:text-red-200">{run.error ?? texts.error}</p>
          <div className="mt-4 flex justify-end"><button type="button" className={secondaryButton} onClick={onClose} autoFocus>{texts.tryAgain}</button></div>
        </div>
      )}
    </KnowledgeDialog>
  );
}
