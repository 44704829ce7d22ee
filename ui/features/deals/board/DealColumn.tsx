import { useDroppable } from "@dnd-kit/core";
import type { ReactNode } from "react";
import { stageColors } from "../dealStages";
import type { BoardColumn } from "./boardModel";

interface DealColumnProps {
  column: BoardColumn;
  label: string;
  total?: string;
  emptyText: string;
  children: ReactNode;
}

export function DealColumn({ column, label, total, emptyText, children }: DealColumnProps) {
  const { setNodeRef, isOver } = useDroppable({ id: column.key });
  return (
    <section
      ref={setNodeRef}
      aria-label={label}
      data-column={column.key}
      className={`flex min-w-0 flex-1 flex-col rounded-xl border bg-surface-muted/60 transition-colors duration-150 ${isOver ? "border-accent-500 bg-accent-50/60 dark:bg-accent-500/10" : "border-transparent"}`}
    >
      <header className="flex items-center gap-2 px-3 pt-3 pb-2">
        <span className="size-2 shrink-0 rounded-full" style={{ backgroundColor: stageColors[column.key] }} aria-hidden="true" />
        <h2 className="truncate text-sm font-semibold">{label}</h2>
        <span className="rounded-full bg-surface px-1.5 text-xs text-ink-muted">{column.deals.length}</span>
        {total && <span className="ml-auto truncate text-xs font-medium text-ink-muted">{total}</span>}
      </header>
      <div className="flex min-h-24 flex-1 flex-col gap-2 overflow-y-auto px-2 pb-3">
        {column.deals.length === 0 ? <p className="py-6 text-center text-xs text-ink-muted">{emptyText}</p> : children}
      </div>
    </section>
  );
}
