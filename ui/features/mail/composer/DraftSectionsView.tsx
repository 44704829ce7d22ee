import { Loader2, RefreshCw, Send, Trash2, Wand2 } from "lucide-react";
import { useEffect, useRef } from "react";
import type { ComposerTextSet } from "./texts";
import type { DraftParagraphs } from "./useDraftParagraphs";

const actionClass =
  "inline-flex items-center gap-1 rounded-md px-2 py-1 text-xs font-medium text-accent-700 hover:bg-accent-50 disabled:opacity-50 dark:text-accent-200 dark:hover:bg-accent-500/15";

/** The draft as clickable paragraphs; the selected one offers regenerate, delete and refine. */
export function DraftSectionsView({ composer, texts }: { composer: DraftParagraphs; texts: ComposerTextSet }) {
  const { sections, selectedSection, streamingIndex } = composer;
  return (
    <div className="flex flex-col gap-1">
      <p className="text-[11px] font-semibold tracking-wide text-ink-muted uppercase">{texts.aiSuggestion}</p>
      <ol className="flex flex-col gap-1" aria-label={texts.aiSuggestion}>
        {sections.map((section, index) => {
          const streaming = streamingIndex === index;
          const selected = selectedSection === index && !streaming;
          return (
            <li key={index} data-section={index}>
              <button
                type="button"
                disabled={streaming}
                aria-pressed={selected}
                onClick={() => composer.selectSection(index)}
                className={`w-full rounded-lg border px-3 py-2 text-left text-sm leading-relaxed whitespace-pre-wrap text-ink transition-colors duration-150 ${
                  selected
                    ? "border-accent-300 bg-accent-50/70 dark:border-accent-500/50 dark:bg-accent-500/10"
                    : "border-transparent hover:border-line hover:bg-surface-muted/60 dark:hover:bg-white/5"
                } ${streaming ? "cursor-progress" : ""}`}
              >
                {section}
                {streaming && <span aria-hidden className="ml-0.5 inline-block h-4 w-1.5 animate-pulse bg-accent-500 align-text-bottom" />}
              </button>
              {selected && <SectionActions composer={composer} texts={texts} />}
            </li>
          );
        })}
      </ol>
    </div>
  );
}

function SectionActions({ composer, texts }: { composer: DraftParagraphs; texts: ComposerTextSet }) {
  const inputRef = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (composer.refineOpen) inputRef.current?.focus();
  }, [composer.refineOpen]);
  return (
    <div className="mt-1 ml-2 flex flex-col gap-1.5">
      <div className="flex items-center gap-1">
        <button type="button" className={actionClass} disabled={composer.regeneratingSection} onClick={composer.regenerateSection}>
          {composer.regeneratingSection ? <Loader2 size={12} className="animate-spin" aria-hidden /> : <RefreshCw size={12} aria-hidden />}
          {composer.regeneratingSection ? texts.regenerating : texts.regenerate}
        </button>
        {composer.sections.length > 1 && (
          <button type="button" className={actionClass} onClick={composer.deleteSection}>
            <Trash2 size={12} aria-hidden />
            {texts.deleteSection}
          </button>
        )}
        <button type="button" className={actionClass} aria-expanded={composer.refineOpen} disabled={composer.refiningSection} onClick={() => composer.setRefineOpen(!composer.refineOpen)}>
          {composer.refiningSection ? <Loader2 size={12} className="animate-spin" aria-hidden /> : <Wand2 size={12} aria-hidden />}
          {composer.refiningSection ? texts.refining : texts.refine}
        </button>
      </div>
      {composer.refineOpen && (
        <form
          className="flex items-center gap-1.5"
          onSubmit={(event) => {
            event.preventDefault();
            composer.refineSection();
          }}
        >
          <input
            ref={inputRef}
            value={composer.refineInstruction}
            onChange={(event) => composer.setRefineInstruction(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Escape") {
                event.preventDefault();
                event.stopPropagation();
                composer.setRefineOpen(false);
              }
            }}
            placeholder={texts.refinePlaceholder}
            aria-label={texts.refinePlaceholder}
            className="min-w-0 flex-1 rounded-lg border border-line bg-surface px-3 py-1.5 text-sm text-ink placeholder:text-ink-muted focus:border-accent-400 focus:outline-none"
          />
          <button
            type="submit"
            aria-label={texts.sendInstruction}
            title={texts.sendInstruction}
            disabled={composer.refineInstruction.trim() === "" || composer.refiningSection}
            className="rounded-lg bg-accent-600 p-2 text-white hover:bg-accent-700 disabled:opacity-50"
          >
            <Send size={14} aria-hidden />
          </button>
        </form>
      )}
    </div>
  );
}
