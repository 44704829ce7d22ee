import type { SectionKey } from "./taskGroups";
import type { TaskListItem } from "./taskRecords";
import { TaskRow } from "./TaskRow";
import type { TaskTextSet } from "./texts";

interface TaskSectionProps {
  sectionKey: SectionKey;
  items: TaskListItem[];
  now: Date;
  locale: string;
  texts: TaskTextSet;
  selectedId: string | null;
  onSelect: (item: TaskListItem) => void;
  onToggle: (item: TaskListItem) => void;
  onEdit: (item: TaskListItem) => void;
  onDelete: (item: TaskListItem) => void;
  onOpenEmail: (emailId: string) => void;
}

const tone: Record<SectionKey, string> = {
  overdue: "text-red-600 dark:text-red-400",
  today: "text-accent-600 dark:text-accent-300",
  upcoming: "text-ink",
  completed: "text-ink-muted",
};

/** One day group with its title, count and rows, or its empty line. */
export function TaskSection({ sectionKey, items, now, locale, texts, selectedId, onSelect, onToggle, onEdit, onDelete, onOpenEmail }: TaskSectionProps) {
  const titles: Record<SectionKey, string> = { overdue: texts.overdue, today: texts.today, upcoming: texts.upcoming, completed: texts.completed };
  const empty: Record<SectionKey, string> = { overdue: "", today: texts.noTasksToday, upcoming: texts.noUpcoming, completed: texts.noCompleted };
  const headingId = `task-section-${sectionKey}`;
  return (
    <section aria-labelledby={headingId} data-section={sectionKey}>
      <h2 id={headingId} className={`mb-2 flex items-center gap-2 text-sm font-semibold ${tone[sectionKey]}`}>
        {titles[sectionKey]}
        <span className="rounded-full bg-surface-muted px-2 py-0.5 text-xs font-semibold text-ink-muted dark:bg-white/10">{items.length}</span>
      </h2>
      {items.length === 0 ? (
        <p className="rounded-xl border border-dashed border-line px-4 py-3 text-sm text-ink-muted">{empty[sectionKey]}</p>
      ) : (
        <ul className="space-y-1 rounded-2xl border border-line bg-surface p-1.5">
          {items.map((item) => (
            <TaskRow
              key={`${item.source}-${item.id}`}
              item={item}
              now={now}
              locale={locale}
              texts={texts}
              selected={selectedId === item.id}
              onSelect={() => onSelect(item)}
              onToggle={() => onToggle(item)}
              onEdit={() => onEdit(item)}
              onDelete={() => onDelete(item)}
              onOpenEmail={onOpenEmail}
            />
          ))}
        </ul>
      )}
    </section>
  );
}
