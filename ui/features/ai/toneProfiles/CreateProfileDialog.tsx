import * as Dialog from "@radix-ui/react-dialog";
import { Loader2, Mail, X } from "lucide-react";
import { useState } from "react";
import { ApiError } from "@/core/api";
import { generateToneProfileAsync, type ProgressStep } from "../api";
import type { ToneProfileTextSet } from "../texts";
import { clearGenerationFailure, followGenerationJob, useGenerationJob } from "./generationJob";
import type { MailboxSource } from "./mailboxSources";

const STEPS: ProgressStep[] = ["finding_emails", "analyzing_emails", "training_model", "finalizing"];
const DEFAULT_COUNT = 150;

interface CreateProfileDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  sources: MailboxSource[];
  onGoToIntegrations: () => void;
  /** The job finished: reload the list and open the new style. */
  onCompleted: (profileId: string) => void;
  texts: ToneProfileTextSet;
}

function stepHeading(step: ProgressStep | undefined, texts: ToneProfileTextSet): string {
  switch (step) {
    case "finding_emails":
      return texts.findingEmails;
    case "analyzing_emails":
      return texts.analyzingEmails;
    case "training_model":
      return texts.trainingModel;
    case "finalizing":
      return texts.finalizing;
    default:
      return texts.creating;
  }
}

/** "Create new writing style": the form, then the job's progress until the style exists. */
export function CreateProfileDialog({ open, onOpenChange, sources, onGoToIntegrations, onCompleted, texts }: CreateProfileDialogProps) {
  const job = useGenerationJob();
  const [name, setName] = useState("");
  const [count, setCount] = useState(DEFAULT_COUNT);
  const [provider, setProvider] = useState<MailboxSource["provider"] | "">(sources[0]?.provider ?? "");
  const [selectAsDefault, setSelectAsDefault] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [formError, setFormError] = useState<string | null>(null);
  const chosenProvider = provider || sources[0]?.provider || "";

  const handleSubmit = async (event: React.FormEvent) => {
    event.preventDefault();
    if (name.trim() === "" || !chosenProvider) {
      setFormError(texts.fillAllFields);
      return;
    }
    setFormError(null);
    clearGenerationFailure();
    setSubmitting(true);
    try {
      const started = await generateToneProfileAsync({ profile_name: name.trim(), num_emails: count, provider: chosenProvider, is_default: selectAsDefault });
      followGenerationJob(started.job_id, {
        onCompleted: (profileId) => {
          setName("");
          setCount(DEFAULT_COUNT);
          setSelectAsDefault(false);
          onCompleted(profileId);
        },
      });
    } catch (error) {
      setFormError(error instanceof ApiError && error.message ? error.message : texts.createFailed);
    } finally {
      setSubmitting(false);
    }
  };

  const running = job.phase === "running" ? job : null;
  const currentStep = running?.status?.progress_step;
  const currentIndex = currentStep ? STEPS.indexOf(currentStep) : -1;
  const shownError = formError ?? (job.phase === "failed" ? (job.error ?? texts.createFailed) : null);

  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content className="fixed top-1/2 left-1/2 z-50 flex w-[min(32rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 flex-col gap-4 rounded-2xl border border-line bg-surface p-6 text-ink shadow-2xl">
          <div className="flex items-start gap-3">
            <div className="flex-1">
              <Dialog.Title className="font-display text-lg font-semibold">{texts.createTitle}</Dialog.Title>
              <Dialog.Description className="mt-1 text-sm text-ink-muted">{texts.createHint}</Dialog.Description>
            </div>
            <Dialog.Close aria-label={texts.cancel} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted hover:text-ink">
              <X size={16} aria-hidden />
            </Dialog.Close>
          </div>

          {running ? (
            <div role="status" className="flex flex-col gap-3 py-2">
              <p className="flex items-center gap-2 text-sm font-semibold">
                <Loader2 size={16} className="animate-spin text-accent-500" aria-hidden />
                {stepHeading(currentStep, texts)}
              </p>
              <div className="h-2 overflow-hidden rounded-full bg-surface-muted dark:bg-white/10">
                <div className="h-full rounded-full bg-accent-600 transition-[width] duration-200" style={{ width: `${running.status?.progress_percent ?? 0}%` }} />
              </div>
              <ol className="flex items-center justify-center gap-2" aria-hidden>
                {STEPS.map((step, index) => (
                  <li key={step} className={`size-2.5 rounded-full ${index < currentIndex ? "bg-accent-300" : index === currentIndex ? "bg-accent-600 ring-4 ring-accent-100 dark:ring-accent-500/20" : "bg-surface-muted dark:bg-white/10"}`} />
                ))}
              </ol>
              <p className="text-center text-xs text-ink-muted">{texts.canClose}</p>
            </div>
          ) : sources.length === 0 ? (
            <div className="flex flex-col items-center gap-3 py-4 text-center">
              <Mail size={28} className="text-accent-500" aria-hidden />
              <p className="text-sm">{texts.needMailbox}</p>
              <button type="button" onClick={onGoToIntegrations} className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">
                {texts.goToIntegrations}
              </button>
            </div>
          ) : (
            <form className="flex flex-col gap-4" onSubmit={(event) => void handleSubmit(event)} noValidate>
              <fieldset className="flex flex-col gap-1.5">
                <legend className="mb-1.5 text-xs font-semibold">{texts.emailSource}</legend>
                {sources.map((source) => (
                  <label key={source.provider + source.label} className="flex items-center gap-2 rounded-lg border border-line px-3 py-2 text-sm has-[:checked]:border-accent-400 has-[:checked]:bg-accent-50/60 dark:has-[:checked]:bg-accent-500/10">
                    <input type="radio" name="tone-source" checked={chosenProvider === source.provider} onChange={() => setProvider(source.provider)} className="accent-accent-600" />
                    {source.label}
                  </label>
                ))}
              </fieldset>
              <label className="flex flex-col gap-1.5 text-xs font-semibold">
                {texts.profileName}
                <input
                  value={name}
                  onChange={(event) => setName(event.target.value)}
                  placeholder={texts.profileNamePlaceholder}
                  className="rounded-lg border border-line bg-surface px-3 py-2 text-sm font-normal text-ink placeholder:text-ink-muted focus:border-accent-400 focus:outline-none"
                />
              </label>
              <label className="flex flex-col gap-1.5 text-xs font-semibold">
                <span className="flex justify-between">
                  {texts.numberOfEmails}
                  <span className="text-accent-700 dark:text-accent-300">{count}</span>
                </span>
                <input type="range" min={50} max={500} step={10} value={count} onChange={(event) => setCount(Number(event.target.value))} className="accent-accent-600" />
                <span className="font-normal text-ink-muted">{texts.recommended}</span>
              </label>
              <label className="flex items-center gap-2 text-sm">
                <input type="checkbox" checked={selectAsDefault} onChange={(event) => setSelectAsDefault(event.target.checked)} className="accent-accent-600" />
                {texts.selectAsStyle}
              </label>
              {shownError && <p role="alert" className="text-sm text-red-600 dark:text-red-400">{shownError}</p>}
              <div className="flex justify-end gap-2">
                <Dialog.Close className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted">{texts.cancel}</Dialog.Close>
                <button
                  type="submit"
                  disabled={submitting || name.trim() === "" || !chosenProvider}
                  className="inline-flex items-center gap-1.5 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-50"
                >
                  {submitting && <Loader2 size={14} className="animate-spin" aria-hidden />}
                  {texts.createAndGenerate}
                </button>
              </div>
            </form>
          )}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
