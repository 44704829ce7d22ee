import { useEffect, useMemo, useRef, useState } from "react";
import type { KeyboardEvent } from "react";
import { Clock, LoaderCircle, Search, Sparkles, X } from "lucide-react";
import { INBOX_SEARCH_FIELD_ID } from "@/frame/commands";
import { filterTexts, type InboxTextSet } from "../texts";
import { searchCommandForEnter, searchEntries, type SearchCommand, type SearchEntry } from "./searchModel";


interface SmartSearchBarProps {
  value: string;
  onChange: (text: string) => void;
  onCommand: (command: SearchCommand) => void;
  recentSearches: readonly string[];
  searching: boolean;
  aiResultShown: boolean;
  /** An AI or mailbox result is shown: the hint buttons give way. */
  resultShown: boolean;
  disabled?: boolean;
  language: string;
  texts: InboxTextSet;
}

function entryKey(entry: SearchEntry): string {
  return entry.kind === "ai" ? "ai" : `${entry.kind}:${entry.query}`;
}

export function SmartSearchBar(props: SmartSearchBarProps) {
  const { value, texts } = props;
  const [open, setOpen] = useState(false);
  const [focused, setFocused] = useState(false);
  const [highlighted, setHighlighted] = useState(-1);
  const containerRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);

  const entries = useMemo(
    () => searchEntries(value, props.recentSearches, props.language),
    [value, props.recentSearches, props.language],
  );

  useEffect(() => setHighlighted(-1), [value]);

  useEffect(() => {
    if (!open) return;
    const handlePointerDown = (event: PointerEvent) => {
      if (!containerRef.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", handlePointerDown);
    return () => document.removeEventListener("pointerdown", handlePointerDown);
  }, [open]);

  const run = (command: SearchCommand) => {
    if (command.kind === "none") return;
    setOpen(false);
    props.onCommand(command);
  };

  const handleKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    switch (event.key) {
      case "Enter": {
        event.preventDefault();
        const entry = open && highlighted >= 0 ? entries[highlighted] : undefined;
        run(searchCommandForEnter(value, entry, event.shiftKey));
        return;
      }
      case "ArrowDown":
        event.preventDefault();
        if (!open) setOpen(true);
        else setHighlighted((current) => Math.min(current + 1, entries.length - 1));
        return;
      case "ArrowUp":
        event.preventDefault();
        setHighlighted((current) => Math.max(current - 1, -1));
        return;
      case "Escape":
        event.preventDefault();
        if (open) setOpen(false);
        else inputRef.current?.blur();
        return;
    }
  };

  const handleEntryClick = (entry: SearchEntry) => {
    run(entry.kind === "ai" ? { kind: "ai", text: entry.text } : { kind: "plain", query: entry.query });
  };

  const showHints = value.trim() !== "" && !props.resultShown && !props.disabled;
  const showShortcutHint = value === "" && !focused && !props.disabled;
  const recentShown = entries.some((entry) => entry.kind === "recent");
  const firstSuggestion = entries.findIndex((entry) => entry.kind === "suggestion");

  return (
    <div className="flex min-w-0 flex-1 items-center gap-2">
      <div ref={containerRef} className="relative min-w-0 flex-1">
        <span className="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-ink-muted">
          {props.searching ? (
            <LoaderCircle size={16} className="animate-spin" aria-hidden />
          ) : props.aiResultShown ? (
            <Sparkles size={16} className="text-accent-500" aria-hidden />
          ) : (
            <Search size={16} aria-hidden />
          )}
        </span>
        <input
          ref={inputRef}
          id={INBOX_SEARCH_FIELD_ID}
          type="search"
          role="combobox"
          aria-label={texts.searchLabel}
          aria-expanded={open}
          aria-controls="inbox-search-dropdown"
          aria-activedescendant={open && highlighted >= 0 ? `inbox-search-entry-${highlighted}` : undefined}
          autoComplete="off"
          disabled={props.disabled}
          value={value}
          placeholder={texts.searchPlaceholder}
          onChange={(event) => {
            props.onChange(event.target.value);
            setOpen(true);
          }}
          onFocus={() => {
            setFocused(true);
            setOpen(true);
          }}
          onBlur={() => setFocused(false)}
          onKeyDown={handleKeyDown}
          className="h-9 w-full rounded-lg border border-line bg-surface-muted pr-16 pl-9 text-sm text-ink placeholder:text-ink-muted focus:border-accent-400 focus:bg-surface focus:outline-none disabled:opacity-60 [&::-webkit-search-cancel-button]:hidden"
        />
        {showShortcutHint && (
          <kbd className="pointer-events-none absolute top-1/2 right-2.5 -translate-y-1/2 rounded border border-line px-1.5 text-[11px] text-ink-muted">
            /
          </kbd>
        )}
        {value !== "" && !props.disabled && (
          <button
            type="button"
            aria-label={texts.clearSearch}
            title={texts.clearSearch}
            onClick={() => {
              props.onChange("");
              inputRef.current?.focus();
            }}
            className="absolute top-1/2 right-2 -translate-y-1/2 rounded p-1 text-ink-muted hover:text-ink"
          >
            <X size={14} aria-hidden />
          </button>
        )}
        {open && entries.length > 0 && !props.disabled && (
          <ul
            id="inbox-search-dropdown"
            role="listbox"
            className="absolute top-full right-0 left-0 z-30 mt-1 max-h-80 overflow-y-auto rounded-xl border border-line bg-surface p-1 shadow-xl"
          >
            {entries.map((entry, index) => (
              <li key={entryKey(entry)} role="presentation">
                {index === 0 && recentShown && entry.kind === "recent" && (
                  <div className="px-2.5 pt-1.5 pb-1 text-[11px] font-medium uppercase tracking-wide text-ink-muted">
                    {texts.recentSearches}
                  </div>
                )}
                {index === firstSuggestion && (
                  <div className="px-2.5 pt-1.5 pb-1 text-[11px] font-medium uppercase tracking-wide text-ink-muted">
                    {texts.suggestions}
                  </div>
                )}
                <div
                  id={`inbox-search-entry-${index}`}
                  role="option"
                  aria-selected={index === highlighted}
                  onPointerDown={(event) => event.preventDefault()}
                  onClick={() => handleEntryClick(entry)}
                  onMouseEnter={() => setHighlighted(index)}
                  className={`flex cursor-pointer items-center gap-2 rounded-lg px-2.5 py-2 text-sm ${
                    index === highlighted ? "bg-surface-muted dark:bg-white/10" : ""
                  }`}
                >
                  {entry.kind === "ai" && (
                    <>
                      <Sparkles size={15} className="shrink-0 text-accent-500" aria-hidden />
                      <span className="min-w-0 flex-1 truncate">
                        {texts.aiSearch}: "{entry.text}"
                      </span>
                      <span className="rounded bg-accent-100 px-1.5 text-[10px] font-semibold text-accent-700 dark:bg-accent-500/25 dark:text-accent-200">
                        AI
                      </span>
                    </>
                  )}
                  {entry.kind === "recent" && (
                    <>
                      <Clock size={15} className="shrink-0 text-ink-muted" aria-hidden />
                      <span className="truncate">{entry.query}</span>
                    </>
                  )}
                  {entry.kind === "suggestion" && (
                    <>
                      <Search size={15} className="shrink-0 text-ink-muted" aria-hidden />
                      <span className="truncate">{entry.label}</span>
                    </>
                  )}
                </div>
              </li>
            ))}
          </ul>
        )}
      </div>
      {showHints && (
        <div className="flex shrink-0 items-center gap-1.5">
          <HintButton label={filterTexts.aiSearchHint} keys="Enter" onClick={() => run(searchCommandForEnter(value, undefined, false))} />
          <HintButton label={filterTexts.mailboxHint} keys="⇧ Enter" onClick={() => run(searchCommandForEnter(value, undefined, true))} />
        </div>
      )}
    </div>
  );
}

function HintButton({ label, keys, onClick }: { label: string; keys: string; onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="flex items-center gap-1.5 rounded-lg border border-line px-2 py-1.5 text-xs text-ink hover:bg-surface-muted"
    >
      {label}
      <kbd className="rounded bg-surface-muted px-1 text-[10px] text-ink-muted dark:bg-white/10">{keys}</kbd>
    </button>
  );
}
