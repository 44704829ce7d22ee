import { CircleAlert, CircleCheck, FileUp, LoaderCircle } from "lucide-react";
import { useRef } from "react";
import { useTexts } from "@/core/i18n";
import { ProgressDialogFrame } from "./ProgressDialogFrame";
import { mailImportTexts } from "./texts";
import type { MailImportTracker } from "./useMailImport";

const primaryButton =
  "inline-flex items-center gap-2 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white transition-colors duration-150 hover:bg-accent-700 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500";
const quietButton = "rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted";

/** Mail files the picker offers first; any file may still be chosen. */
const ACCEPTED = ".mbox,.mbx,.eml,message/rfc822,application/mbox";

interface MailImportDialogProps {
  open: boolean;
  tracker: MailImportTracker;
  onClose: () => void;
}

/** Choose a mail file, upload it and follow its import; closing leaves the import running. */
export function MailImportDialog({ open, tracker, onClose }: MailImportDialogProps) {
  const texts = useTexts(mailImportTexts);
  const input = useRef<HTMLInputElement>(null);
  const { stage, progress } = tracker;

  const handleChosen = (files: FileList | null) => {
    const file = files?.[0];
    if (input.current) input.current.value = "";
    if (file) void tracker.start(file);
  };

  const picker = (label: string) => (
    <>
      <input
        ref={input}
        type="file"
        accept={ACCEPTED}
        aria-label={texts.chooseFile}
        className="sr-only"
        tabIndex={-1}
        onChange={(event) => handleChosen(event.target.files)}
      />
      <button type="button" className={primaryButton} onClick={() => input.current?.click()}>
        <FileUp className="size-4" aria-hidden="true" />
        {label}
      </button>
    </>
  );

  let body;
  if (stage === "idle") {
    body = (
      <div className="space-y-5">
        <p className="text-sm text-ink-muted">{texts.text}</p>
        {picker(texts.chooseFile)}
      </div>
    );
  } else if (stage === "uploading" || stage === "importing") {
    const percent = stage === "uploading" ? 0 : Math.min(100, Math.max(0, progress?.progress_percent ?? 0));
    const label =
      stage === "uploading" ? texts.uploading : progress?.status === "threading" ? texts.threading : progress?.status === "queued" ? texts.queued : texts.reading;
    body = (
      <div className="space-y-4">
        <div className="flex items-center justify-between gap-3 text-sm">
          <span className="flex min-w-0 items-center gap-2 font-medium">
            <LoaderCircle className="size-4 shrink-0 animate-spin text-accent-600" aria-hidden="true" />
            <span data-testid="mail-import-stage">{label}</span>
          </span>
          <span className="tabular-nums text-ink-muted">{Math.round(percent)}%</span>
        </div>
        <div
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(percent)}
          aria-label={label}
          className="h-2 overflow-hidden rounded-full bg-surface-muted"
        >
          <div className="h-full rounded-full bg-accent-500 transition-[width] duration-200" style={{ width: `${percent}%` }} />
        </div>
        {progress && (
          <p className="truncate text-sm text-ink-muted">
            {progress.file_name} · <span className="tabular-nums">{progress.messages_read}</span> {texts.messagesRead}
          </p>
        )}
        <p className="text-xs text-ink-muted">{texts.backgroundNote}</p>
      </div>
    );
  } else if (stage === "completed" && progress) {
    const counts = [
      [texts.created, progress.emails_created],
      [texts.existing, progress.emails_existing],
      [texts.unreadable, progress.emails_unreadable],
    ] as const;
    body = (
      <div className="flex flex-col items-center gap-4 text-center">
        <div className="flex size-14 items-center justify-center rounded-full bg-emerald-50 text-emerald-600 dark:bg-emerald-500/15 dark:text-emerald-300">
          <CircleCheck className="size-7" aria-hidden="true" />
        </div>
        <p className="font-display text-lg font-semibold">{texts.completed}</p>
        <p className="max-w-full truncate text-sm text-ink-muted">{progress.file_name}</p>
        <dl className="grid w-full grid-cols-3 gap-2">
          {counts.map(([label, value]) => (
            <div key={label} className="flex flex-col-reverse rounded-xl bg-surface-muted px-3 py-2.5">
              <dt className="text-xs text-ink-muted">{label}</dt>
              <dd className="font-display text-xl font-semibold tabular-nums">{value}</dd>
            </div>
          ))}
        </dl>
        <div className="flex gap-2">
          {picker(texts.importAnother)}
          <button type="button" className={quietButton} onClick={onClose}>
            {texts.close}
          </button>
        </div>
      </div>
    );
  } else {
    body = (
      <div className="flex flex-col items-center gap-4 text-center">
        <div className="flex size-14 items-center justify-center rounded-full bg-red-50 text-red-600 dark:bg-red-500/15 dark:text-red-300">
          <CircleAlert className="size-7" aria-hidden="true" />
        </div>
        <p className="font-display text-lg font-semibold">{progress?.status === "failed" ? texts.failed : texts.uploadFailed}</p>
        {tracker.error && <p role="alert" className="text-sm text-ink-muted">{tracker.error}</p>}
        <div className="flex gap-2">
          {picker(texts.chooseFile)}
          <button type="button" className={quietButton} onClick={onClose}>
            {texts.close}
          </button>
        </div>
      </div>
    );
  }

  return (
    <ProgressDialogFrame open={open} onClose={onClose} title={texts.title} closeLabel={texts.close} state={{ "data-stage": stage }}>
      {body}
    </ProgressDialogFrame>
  );
}
