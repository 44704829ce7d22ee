import { Check, Mail, Pencil, Trash2 } from "lucide-react";
import { fillPlaceholders } from "@/core/i18n";
import { activityMarks, dueText, priorityColors, priorityLabel } from "./taskLabels";
import type { TaskListItem } from "./taskRecords";
import type { TaskTextSet } from "./texts";

interface TaskRowProps {
  item: TaskListItem;
  now: Date;
  locale: string;
  texts: TaskTextSet;
  selected: boolean;
  onSelect: () => void;
  onToggle: () => void;
  onEdit: () => void;
  onDelete: () => void;
  onOpenEmail: (emailId: string) => void;
}

const badge = "inline-flex items-center gap-1 rounded-full border border-line px-2 py-0.5 text-[11px] font-medium text-ink-muted";

/** One task or deal activity: check box, title, badges, and edit/delete on hover or focus. */
export function TaskRow({ item, now, locale, texts, selected, onSelect, onToggle, onEdit, onDelete, onOpenEmail }: TaskRowProps) {
  const completed = item.status === "completed";
  const due = dueText(item.dueDate, now, locale, texts);
  const color = priorityColors[item.priority];
  return (
    <li
      data-testid="task-row"
      data-task-id={item.id}
      className={`group flex items-start gap-3 rounded-xl border px-3 py-2.5 transition-colors duration-150 ${
        selected ? "border-accent-400 bg-accent-50/60 dark:bg-accent-500/10" : "border-transparent hover:border-line hover:bg-surface"
      }`}
    >
      <button
        type="button"
        role="checkbox"
        aria-checked={completed}
        aria-label={fillPlaceholders(completed ? texts.reopenTask : texts.completeTask, { title: item.title })}
        onClick={onToggle}
        className={`mt-0.5 flex size-5 shrink-0 items-center justify-center rounded-md border-2 transition-colors ${
          completed ? "border-accent-600 bg-accent-600 text-white" : "border-line hover:border-accent-500"
        }`}
      >
        {completed && <Check className="size-3.5" aria-hidden="true" strokeWidth={3} />}
      </button>
      <button type="button" onClick={onSelect} className="min-w-0 flex-1 text-left">
        <span className={`block truncate text-sm font-medium ${completed ? "text-ink-muted line-through" : ""}`}>{item.title}</span>
        <span className="mt-1 flex flex-wrap items-center gap-1.5">
          <span className={badge} style={color ? { color, borderColor: `${color}55` } : undefined}>
            <span className="size-1.5 rounded-full" style={{ background: color ?? "currentColor" }} aria-hidden="true" />
            {priorityLabel(item.priority, texts)}
          </span>
          {due && <span className={`${badge} ${due.overdue && !completed ? "border-red-300 text-red-600 dark:border-red-500/40 dark:text-red-400" : ""}`}>{due.text}</span>}
          {item.source === "activity" && item.activityType && (
            <span className={badge}>
              <span aria-hidden="true">{activityMarks[item.activityType] ?? "•"}</span> {item.activityType}
            </span>
          )}
          {item.dealTitle && <span className={`${badge} text-emerald-700 dark:text-emerald-300`}>{item.dealTitle}</span>}
          {item.source === "task" && item.category && <span className={badge}>{item.category}</span>}
        </span>
      </button>
      {item.source === "task" && item.sourceEmailId && !completed && (
        <button
          type="button"
          onClick={() => onOpenEmail(item.sourceEmailId as string)}
          className="flex shrink-0 items-center gap-1 rounded-md px-1.5 py-1 text-xs font-medium text-accent-600 hover:bg-accent-50 dark:text-accent-300 dark:hover:bg-accent-500/10"
        >
          <Mail className="size-3.5" aria-hidden="true" />
          {texts.fromEmail}
        </button>
      )}
      <span className="flex shrink-0 gap-0.5 opacity-0 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100">
        {item.source === "task" && (
          <button type="button" onClick={onEdit} aria-label={texts.edit} title={texts.edit} className="rounded-md p-1.5 text-ink-muted hover:bg-surface-muted">
            <Pencil className="size-3.5" aria-hidden="true" />
          </button>
        )}
        {item.source === "task" && (
          <button type="button" onClick={onDelete} aria-label={texts.delete} title={texts.delete} className="rounded-md p-1.5 text-ink-muted hover:bg-surface-muted hover:text-red-600">
            <Trash2 className="size-3.5" aria-hidden="true" />
          </button>
        )}
      </span>
    </li>
  );
}
