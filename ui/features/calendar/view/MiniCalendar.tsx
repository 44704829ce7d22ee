import { ChevronLeft, ChevronRight } from "lucide-react";
import { calendarTexts as texts } from "../texts";
import { monthGrid, sameDay } from "./calendarDates";
import { formatMonthYear } from "./calendarFormat";

interface MiniCalendarProps {
  anchor: Date;
  today: Date;
  onMonth: (step: 1 | -1) => void;
  onPickDay: (day: Date) => void;
}

export function MiniCalendar({ anchor, today, onMonth, onPickDay }: MiniCalendarProps) {
  const days = monthGrid(anchor);
  return (
    <section aria-label={formatMonthYear(anchor)} className="select-none">
      <div className="mb-2 flex items-center justify-between">
        <h2 className="text-sm font-semibold">{formatMonthYear(anchor)}</h2>
        <div className="flex gap-0.5">
          <button type="button" onClick={() => onMonth(-1)} aria-label={texts.previous} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted">
            <ChevronLeft className="size-4" aria-hidden />
          </button>
          <button type="button" onClick={() => onMonth(1)} aria-label={texts.next} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted">
            <ChevronRight className="size-4" aria-hidden />
          </button>
        </div>
      </div>
      <div className="grid grid-cols-7 text-center text-[11px]">
        {texts.weekdays.map((weekday) => (
          <span key={weekday} className="pb-1 font-medium text-ink-muted">
            {weekday.charAt(0)}
          </span>
        ))}
        {days.map((day) => {
          const isToday = sameDay(day, today);
          const selected = sameDay(day, anchor);
          const outside = day.getMonth() !== anchor.getMonth();
          return (
            <button
              key={day.getTime()}
              type="button"
              onClick={() => onPickDay(day)}
              aria-current={isToday ? "date" : undefined}
              aria-pressed={selected}
              className={`mx-auto flex size-7 items-center justify-center rounded-full ${
                isToday ? "bg-accent-600 font-semibold text-white" : selected ? "bg-accent-100 text-accent-700 dark:bg-accent-500/20 dark:text-accent-200" : "hover:bg-surface-muted"
              } ${outside && !isToday ? "text-ink-muted/50" : ""}`}
            >
              {day.getDate()}
            </button>
          );
        })}
      </div>
    </section>
  );
}
