import * as Dialog from "@radix-ui/react-dialog";
import { Search } from "lucide-react";
import { useEffect, useId, useMemo, useRef, useState } from "react";
import type { KeyboardEvent } from "react";
import { useLanguage } from "@/core/i18n";
import type { FrameCommand, FrameContext } from "../commands/frameCommands";
import { keyHintText } from "../commands/keyHints";
import { filterPalette, moveSelection } from "./paletteModel";
import { paletteFixedTexts, paletteLanguage, paletteTexts } from "./paletteTexts";

interface CommandPaletteProps {
  open: boolean;
  onClose: () => void;
  context: FrameContext;
}

/** The keyboard-first launcher: type to filter, arrows to choose, Enter to run. */
export function CommandPalette({ open, onClose, context }: CommandPaletteProps) {
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-[2px] dark:bg-black/60" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed top-[14vh] left-1/2 z-50 flex max-h-[70vh] w-[min(36rem,calc(100vw-2rem))] -translate-x-1/2 flex-col overflow-hidden rounded-xl border border-line bg-surface text-ink shadow-2xl outline-none"
        >
          {/* Mounted only while open, so every opening starts empty with the first command selected. */}
          <PaletteBody
            onRun={(command) => {
              onClose();
              command.perform(context);
            }}
          />
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

function PaletteBody({ onRun }: { onRun: (command: FrameCommand) => void }) {
  const { language } = useLanguage();
  const texts = paletteTexts[paletteLanguage(language)];
  const [query, setQuery] = useState("");
  const [selected, setSelected] = useState(0);
  const { groups, listed } = useMemo(() => filterPalette(query, paletteLanguage(language)), [query, language]);
  const optionRefs = useRef(new Map<number, HTMLElement>());
  const listId = useId();
  const optionId = (index: number) => `${listId}-option-${index}`;

  useEffect(() => {
    optionRefs.current.get(selected)?.scrollIntoView?.({ block: "nearest" });
  }, [selected]);

  const handleKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      setSelected((current) => moveSelection(current, event.key === "ArrowDown" ? 1 : -1, listed.length));
    } else if (event.key === "Enter") {
      event.preventDefault();
      const entry = listed[selected];
      if (entry) onRun(entry.command);
    }
  };

  return (
    <>
      <Dialog.Title className="sr-only">{texts.dialogTitle}</Dialog.Title>
      <div className="flex items-center gap-3 border-b border-line px-4 py-3">
        <Search className="size-5 shrink-0 text-ink-muted" aria-hidden="true" />
        <input
          role="combobox"
          aria-expanded="true"
          aria-controls={listId}
          aria-autocomplete="list"
          aria-activedescendant={listed[selected] ? optionId(selected) : undefined}
          value={query}
          placeholder={texts.placeholder}
          onChange={(event) => {
            setQuery(event.target.value);
            setSelected(0);
          }}
          onKeyDown={handleKeyDown}
          // The palette box itself marks where the focus is; a ring around the field inside it is noise.
          style={{ outline: "none" }}
          className="min-w-0 flex-1 bg-transparent text-base text-ink placeholder:text-ink-muted"
        />
        <kbd className="rounded border border-line bg-surface-muted px-1.5 py-0.5 text-[10px] font-medium text-ink-muted">
          {texts.escapeKey}
        </kbd>
      </div>

      <div id={listId} role="listbox" className="min-h-0 flex-1 overflow-y-auto p-2">
        {listed.length === 0 && (
          <p className="px-3 py-8 text-center text-sm text-ink-muted">{paletteFixedTexts.noResults(query)}</p>
        )}
        {groups.map((group) => (
          <div key={group.category} role="group" aria-labelledby={`${listId}-${group.category}`} className="pb-1">
            <div
              id={`${listId}-${group.category}`}
              className="px-3 pt-2 pb-1 text-[11px] font-semibold tracking-wide text-ink-muted uppercase"
            >
              {texts.headings[group.category]}
            </div>
            {group.entries.map((entry) => {
              const Icon = entry.command.icon;
              const isSelected = entry.index === selected;
              return (
                <div
                  key={entry.command.id}
                  id={optionId(entry.index)}
                  role="option"
                  aria-selected={isSelected}
                  ref={(element) => {
                    if (element) optionRefs.current.set(entry.index, element);
                    else optionRefs.current.delete(entry.index);
                  }}
                  onPointerMove={() => setSelected(entry.index)}
                  onClick={() => onRun(entry.command)}
                  className={`flex cursor-pointer items-center gap-3 rounded-lg px-3 py-2 text-sm transition-colors duration-100 ${
                    isSelected ? "bg-accent-50 text-accent-700 dark:bg-accent-500/15 dark:text-accent-200" : "text-ink"
                  }`}
                >
                  <span
                    className={`flex size-7 shrink-0 items-center justify-center rounded-md ${
                      isSelected ? "bg-accent-500 text-white" : "bg-surface-muted text-ink-muted"
                    }`}
                  >
                    <Icon className="size-4" aria-hidden="true" />
                  </span>
                  <span className="flex-1 truncate">{entry.label}</span>
                  {entry.command.hint && (
                    <kbd className="rounded border border-line bg-surface-muted px-1.5 py-0.5 text-[11px] font-medium text-ink-muted">
                      {keyHintText(entry.command.hint)}
                    </kbd>
                  )}
                </div>
              );
            })}
          </div>
        ))}
      </div>

      <div className="flex items-center gap-4 border-t border-line bg-surface-muted px-4 py-2 text-[11px] text-ink-muted">
        {paletteFixedTexts.footer.map((hint) => (
          <span key={hint.key} className="flex items-center gap-1.5">
            <kbd className="rounded border border-line bg-surface px-1 py-0.5 font-medium">{hint.key}</kbd>
            {hint.label}
          </span>
        ))}
      </div>
    </>
  );
}
