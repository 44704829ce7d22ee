import { CheckCircle2, Circle, Mail, Pencil, Sparkles, Trash2, X } from "lucide-react";
import { useEffect } from "react";
import { activityMarks, longDueText, priorityColors, priorityLabel } from "./taskLabels";
import type { TaskListItem } from "./taskRecords";
import type { TaskTextSet } from "./texts";

interface TaskDetailPanelProps {
  item: TaskListItem;
  locale: string;
  texts: TaskTextSet;
  onClose: () => void;
  onToggle: () => void;
  onEdit: () => void;
  onDelete: () => void;
  onOpenEmail: (emailId: string) => void;
}

function Field({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div>
      <dt className="text-xs font-semibold tracking-wide text-ink-muted uppercase">{label}</dt>
      <dd className="mt-1 text-sm">{children}</dd>
    </div>
  );
}

/** "Task details" beside the list; Escape or × closes it. */
export function TaskDetailPanel({ item, locale, texts, onClose, onToggle, onEdit, onDelete, onOpenEmail }: TaskDetailPanelProps) {
  useEffect(() => {
    const handleKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !document.querySelector("[role=dialog],[role=alertdialog]")) onClose();
    };
    window.addEventListener("keydown", handleKey);
    return () => window.removeEventListener("keydown", handleKey);
  }, [onClose]);

  const completed = item.status === "completed";
  const due = longDueText(item.dueDate, locale);
  return (
    <aside aria-label={texts.details} className="flex w-full shrink-0 flex-col border-l border-line bg-surface lg:w-96">
      <div className="flex items-center justify-between border-b border-line px-5 py-3">
        <h2 className="font-display text-base font-semibold">{texts.details}</h2>
        <button type="button" onClick={onClose} aria-label={texts.close} className="rounded p-1 text-ink-muted hover:bg-surface-muted">
          <X className="size-4" aria-hidden="true" />
        </button>
      </div>
      <div className="flex-1 space-y-5 overflow-y-auto px-5 py-4">
        <button
          type="button"
          onClick={onToggle}
          className={`flex items-center gap-2 rounded-lg px-3 py-1.5 text-sm font-medium ${
            completed ? "border border-line hover:bg-surface-muted" : "bg-accent-600 text-white hover:bg-accent-700"
          }`}
        >
          {completed ? <Circle className="size-4" aria-hidden="true" /> : <CheckCircle2 className="size-4" aria-hidden="true" />}
          {completed ? texts.markActive : texts.markComplete}
        </button>
        <h3 className={`text-lg font-semibold ${completed ? "text-ink-muted line-through" : ""}`}>{item.title}</h3>
        <dl className="grid grid-cols-2 gap-4">
          <Field label={texts.priority}>
            <span className="inline-flex items-center gap-1.5 font-medium" style={{ color: priorityColors[item.priority] }}>
              <span className="size-2 rounded-full" style={{ background: priorityColors[item.priority] ?? "currentColor" }} aria-hidden="true" />
              {priorityLabel(item.priority, texts)}
            </span>
          </Field>
          {due && <Field label={texts.deadline}>{due}</Field>}
          {item.source === "task" && item.category && <Field label={texts.category}>{item.category}</Field>}
          {item.dealTitle && (
            <Field label={item.source === "activity" ? texts.dealActivity : texts.deal}>
              {item.activityType && <span aria-hidden="true">{activityMarks[item.activityType]} </span>}
              {item.dealTitle}
            </Field>
          )}
        </dl>
        {item.description && item.description !== item.title && (
          <Field label={texts.description}>
            <p className="whitespace-pre-wrap text-ink-muted">{item.description}</p>
          </Field>
        )}
        {item.sourceEmailId && (
          <div className="rounded-xl border border-accent-200 bg-accent-50/60 p-4 dark:border-accent-500/30 dark:bg-accent-500/10">
            <p className="flex items-center gap-1.5 text-sm font-semibold text-accent-700 dark:text-accent-200">
              <Sparkles className="size-4" aria-hidden="true" />
              {texts.aiSuggestions}
            </p>
            <p className="mt-1 text-sm text-ink-muted">{texts.fromEmailNote}</p>
            <button
              type="button"
              onClick={() => onOpenEmail(item.sourceEmailId as string)}
              className="mt-3 flex items-center gap-1.5 rounded-lg border border-line bg-surface px-3 py-1.5 text-sm font-medium hover:bg-surface-muted"
            >
              <Mail className="size-4" aria-hidden="true" />
              {texts.relatedEmail}
            </button>
          </div>
        )}
      </div>
      {item.source === "task" && (
        <div className="flex gap-2 border-t border-line px-5 py-3">
          <button type="button" onClick={onEdit} className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-sm font-medium hover:bg-surface-muted">
            <Pencil className="size-4" aria-hidden="true" />
            {texts.edit}
          </button>
          <button
            type="button"
            onClick={onDelete}
            className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-sm font-medium text-red-600 hover:bg-red-50 dark:text-red-400 dark:hover:bg-red-500/10"
          >
            <Trash2 className="size-4" aria-hidden="true" />
            {texts.delete}
          </button>
        </div>
      )}
    </aside>
  );
}
