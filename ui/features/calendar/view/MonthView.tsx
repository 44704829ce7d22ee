import type { CalendarEvent } from "../calendarRecords";
import { calendarTexts as texts } from "../texts";
import { monthGrid, sameDay } from "./calendarDates";
import { eventsOnDay } from "./eventLayout";

interface MonthViewProps {
  anchor: Date;
  events: readonly CalendarEvent[];
  today: Date;
  colorOf: (event: CalendarEvent) => string;
  onOpenDay: (day: Date) => void;
  onOpenEvent: (event: CalendarEvent) => void;
}

export function MonthView({ anchor, events, today, colorOf, onOpenDay, onOpenEvent }: MonthViewProps) {
  const days = monthGrid(anchor);
  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="grid grid-cols-7 border-b border-line text-center text-xs font-medium text-ink-muted">
        {texts.weekdays.map((weekday) => (
          <div key={weekday} className="py-2">
            {weekday}
          </div>
        ))}
      </div>
      <div className="grid min-h-0 flex-1 grid-cols-7 grid-rows-6">
        {days.map((day) => {
          const dayEvents = eventsOnDay(events, day);
          const isToday = sameDay(day, today);
          const outside = day.getMonth() !== anchor.getMonth();
          return (
            <div
              key={day.getTime()}
              role="button"
              tabIndex={0}
              onClick={() => onOpenDay(day)}
              onKeyDown={(key) => key.key === "Enter" && key.target === key.currentTarget && onOpenDay(day)}
              data-testid="month-day"
              className={`min-h-20 cursor-pointer overflow-hidden border-r border-b border-line p-1 text-xs hover:bg-surface-muted/60 ${outside ? "bg-surface-muted/40 text-ink-muted" : ""}`}
            >
              <span
                aria-current={isToday ? "date" : undefined}
                className={`mb-0.5 inline-flex size-6 items-center justify-center rounded-full text-xs font-semibold ${isToday ? "bg-accent-600 text-white" : ""}`}
              >
                {day.getDate()}
              </span>
              {dayEvents.slice(0, 2).map((event) => (
                <button
                  key={event.id}
                  type="button"
                  onClick={(click) => {
                    click.stopPropagation();
                    onOpenEvent(event);
                  }}
                  className="mb-0.5 flex w-full items-center gap-1 truncate rounded px-1 py-0.5 text-left hover:bg-surface-muted"
                >
                  <span className="size-1.5 shrink-0 rounded-full" style={{ backgroundColor: colorOf(event) }} />
                  <span className="truncate">{event.title}</span>
                </button>
              ))}
              {dayEvents.length > 2 && (
                <span className="block px-1 text-ink-muted">
                  +{dayEvents.length - 2}
                  {texts.more}
                </span>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}
