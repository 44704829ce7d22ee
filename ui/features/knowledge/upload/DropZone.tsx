import { Upload } from "lucide-react";
import { useRef, useState, type DragEvent } from "react";

export const ACCEPTED_TYPES = ".pdf,.docx,.doc,.txt,.md,.csv,.eml,.mbox,.zip";

/**
 * Files dropped here or picked with the button start an upload. Enter and leave events of the
 * children are counted, so the highlight ends only when the pointer leaves the zone itself.
 */
export function DropZone({ title, types, buttonLabel, onFiles }: { title: string; types: string; buttonLabel: string; onFiles: (files: File[]) => void }) {
  const [depth, setDepth] = useState(0);
  const picker = useRef<HTMLInputElement>(null);
  const carriesFiles = (event: DragEvent) => Array.from(event.dataTransfer.types).includes("Files");
  const handleDrop = (event: DragEvent) => {
    event.preventDefault();
    setDepth(0);
    const files = Array.from(event.dataTransfer.files);
    if (files.length > 0) onFiles(files);
  };
  return (
    <div data-testid="knowledge-drop-zone" data-dragging={depth > 0 || undefined}
      onDragEnter={(event) => { if (!carriesFiles(event)) return; event.preventDefault(); setDepth((count) => count + 1); }}
      onDragOver={(event) => { if (carriesFiles(event)) event.preventDefault(); }}
      onDragLeave={() => setDepth((count) => Math.max(0, count - 1))}
      onDrop={handleDrop}
      className={`flex flex-col items-center gap-2 rounded-xl border-2 border-dashed px-6 py-8 text-center transition-colors duration-150 ${depth > 0 ? "border-accent-500 bg-accent-50 dark:bg-accent-500/10" : "border-line"}`}>
      <Upload className={`size-7 ${depth > 0 ? "text-accent-600" : "text-ink-muted"}`} aria-hidden="true" />
      <p className="font-medium">{title}</p>
      <p className="text-xs text-ink-muted">{types}</p>
      <button type="button" onClick={() => picker.current?.click()}
        className="mt-2 inline-flex items-center gap-1.5 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent-500">
        <Upload className="size-4" aria-hidden="true" />{buttonLabel}
      </button>
      <input ref={picker} type="file" multiple accept={ACCEPTED_TYPES} className="hidden" aria-label={buttonLabel}
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          event.target.value = "";
          if (files.length > 0) onFiles(files);
        }} />
    </div>
  );
}
