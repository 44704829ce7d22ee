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
}

/**
 * A value that becomes its editor on click: Enter saves (a new line in notes), Escape cancels,
 * leaving the field saves. An unchanged value saves nothing; one save runs at a time.
 */
export function InlineField({ label, value, emptyText, placeholder, multiline, validate, onSave, onInvalid, className, display }: InlineFieldProps) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(value ?? "");
  const saving = useRef(false);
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
    try {
      await onSave(trimmed);
      setEditing(false);
    } catch {
      // The caller said why; the typed text stays for another try.
    } finally {
      saving.current = false;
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
  return multiline ? <textarea ref={editor} rows={4} {...shared} /> : <input ref={editor} {...shared} />;
}
