import { FileUp } from "lucide-react";
import { useState } from "react";
import { CustomerDialog, primaryButton, secondaryButton } from "./dialogs";
import { importContacts } from "./importContacts";
import type { CustomerTexts } from "./texts";

export function ImportContactsDialog({ open, texts, onOpenChange, onImported }: { open: boolean; texts: CustomerTexts; onOpenChange: (open: boolean) => void; onImported: () => void }) {
  const [file, setFile] = useState<File | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [running, setRunning] = useState(false);

  const handleStart = async () => {
    setRunning(true);
    setError(null);
    try {
      const failure = await importContacts(file, texts);
      if (failure) {
        setError(failure);
        return;
      }
      setFile(null);
      onImported();
    } catch {
      setError(texts.importFailed);
    } finally {
      setRunning(false);
    }
  };

  return (
    <CustomerDialog open={open} title={texts.importTitle} onOpenChange={(next) => { if (!next) { setError(null); setFile(null); } onOpenChange(next); }}>
      <div className="space-y-3 text-sm">
        <label className="flex cursor-pointer flex-col items-center gap-2 rounded-xl border border-dashed border-line p-5 text-center hover:bg-surface-muted focus-within:outline-2 focus-within:outline-accent-500">
          <FileUp className="size-6 text-accent-600" aria-hidden="true" />
          <span className="font-medium">{texts.chooseFile}</span>
          <input type="file" accept=".csv" className="sr-only" aria-label={texts.chooseFile}
            onChange={(event) => { setFile(event.target.files?.[0] ?? null); setError(null); }} />
        </label>
        {file && <p>{texts.chosen}<span className="font-medium">{file.name}</span></p>}
        <div className="rounded-lg bg-surface-muted p-3">
          <p className="font-medium">{texts.format}</p>
          <p className="text-ink-muted">{texts.formatText}</p>
        </div>
        {error && <p role="alert" className="text-red-600 dark:text-red-400">{error}</p>}
        <div className="flex justify-end gap-2 pt-2">
          <button type="button" className={secondaryButton} onClick={() => onOpenChange(false)}>{texts.cancel}</button>
          <button type="button" className={primaryButton} disabled={!file || running} onClick={() => void handleStart()}>
            {running ? texts.importing : texts.startImport}
          </button>
        </div>
      </div>
    </CustomerDialog>
  );
}
