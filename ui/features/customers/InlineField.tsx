import { useEffect, useRef, useState } from "react";

interface InlineFieldProps {
  label: string;
  value: string | null;
  /** Shown in place of an empty value, as the invitation to fill it. */
  emptyText: string;
  placeholder?: string;
  multiline?: boolean;
  /** A sentence when the trimmed text cannot be saved. */
  validate?: (text: string) => string | null;
  /** Resolves when saved; the editor closes then. */
  onSave: (text: string) => Promise<void>;
  onInvalid: (message: string) => void;
  className?: string;
  display?: (value: string) => React.ReactNode;
  /** The notes editor's buttons. */
  cancelText?: string;
  saveText?: string;
  savingText?: string;
}

/**
 * A value that becomes its editor on click: Enter saves (a new line in notes), Escape cancels,
 * leaving the field saves. An unchanged value saves nothing; one save runs at a time.
 */
export function InlineField({ label, value, emptyText, placeholder, multiline, validate, onSave, onInvalid, className, display, cancelText = "Annuller", saveText = "Gem", savingText = "Gemmer..." }: InlineFieldProps) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(value ?? "");
  const saving = useRef(false);
  const [busy, setBusy] = useState(false);
  const editor = useRef<HTMLInputElement & HTMLTextAreaElement>(null);

  useEffect(() => {
    if (!editing) setText(value ?? "");
  }, [value, editing]);

  useEffect(() => {
    if (editing) {
      editor.current?.focus();
      editor.current?.select();
    }
  }, [editing]);

  const save = async () => {
    if (saving.current) return;
    const trimmed = text.trim();
    if (trimmed === (value ?? "").trim()) {
      setEditing(false);
      return;
    }
    const problem = validate?.(trimmed) ?? null;
    if (problem) {
      onInvalid(problem);
      return;
    }
    saving.current = true;
    setBusy(true);
    try {
      await onSave(trimmed);
      setEditing(false);
    } catch {
      // The caller said why; the typed text stays for another try.
    } finally {
      saving.current = false;
      setBusy(false);
    }
  };

  const cancel = () => {
    setText(value ?? "");
    setEditing(false);
  };

  if (!editing) {
    return (
      <button type="button" aria-label={`${label}: ${value || emptyText}`} onClick={() => setEditing(true)}
        className={`w-full rounded-md px-2 py-1 text-left hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500 ${value ? "" : "text-ink-muted italic"} ${className ?? ""}`}>
        {value ? (display ? display(value) : value) : emptyText}
      </button>
    );
  }
  const shared = {
    value: text,
    placeholder,
    "aria-label": label,
    onChange: (event: React.ChangeEvent<HTMLInputElement & HTMLTextAreaElement>) => setText(event.target.value),
    onBlur: () => void save(),
    onKeyDown: (event: React.KeyboardEvent) => {
      if (event.key === "Escape") {
        event.stopPropagation();
        cancel();
      } else if (event.key === "Enter" && !event.shiftKey && !multiline) {
        event.preventDefault();
        void save();
      }
    },
    className: `w-full rounded-md border border-accent-500 bg-surface px-2 py-1 outline-none ${className ?? ""}`,
  };
  if (!multiline) return <input ref={editor} {...shared} />;
  // The notes keep Enter for new lines; their buttons save or cancel. A press on a button must not
  // first blur the text area into a save of its own.
  return (
    <div className="space-y-2">
      <textarea ref={editor} rows={4} {...shared} />
      <div className="flex justify-end gap-2">
        <button type="button" onMouseDown={(event) => event.preventDefault()} onClick={cancel}
          className="rounded-lg border border-line px-3 py-1 text-sm hover:bg-surface-muted">{cancelText}</button>
        <button type="button" disabled={busy} onMouseDown={(event) => event.preventDefault()} onClick={() => void save()}
          className="rounded-lg bg-accent-600 px-3 py-1 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-60">{busy ? savingText : saveText}</button>
      </div>
    </div>
  );
}
