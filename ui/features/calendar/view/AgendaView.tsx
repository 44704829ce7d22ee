import { CalendarDays, MapPin, Users } from "lucide-react";
import type { CalendarEvent } from "../calendarRecords";
import { calendarTexts as texts } from "../texts";
import { parseEventTime, sameDay } from "./calendarDates";
import { formatAgendaDay, formatTimeRange } from "./calendarFormat";
import { agendaDays } from "./eventLayout";

interface AgendaViewProps {
  events: readonly CalendarEvent[];
  today: Date;
  colorOf: (event: CalendarEvent) => string;
  onOpenEvent: (event: CalendarEvent) => void;
  onCreate: () => void;
}

export function AgendaView({ events, today, colorOf, onOpenEvent, onCreate }: AgendaViewProps) {
  const days = agendaDays(events);
  if (days.length === 0) {
    return (
      <div className="flex flex-1 flex-col items-center justify-center gap-2 p-10 text-center">
        <CalendarDays className="size-10 text-ink-muted" aria-hidden />
        <p className="font-semibold">{texts.noUpcoming}</p>
        <p className="text-sm text-ink-muted">{texts.calendarEmpty}</p>
        <button type="button" onClick={onCreate} className="mt-2 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">
          {texts.createEvent}
        </button>
      </div>
    );
  }
  return (
    <div className="min-h-0 flex-1 overflow-y-auto px-6 py-4">
      {days.map(({ day, events: dayEvents }) => (
        <section key={day.getTime()} className="mb-5" aria-label={formatAgendaDay(day)}>
          <h2 className="mb-2 flex items-center gap-2 text-sm font-semibold">
            {formatAgendaDay(day)}
            {sameDay(day, today) && <span className="rounded-full bg-accent-600 px-2 py-0.5 text-[11px] text-white">{texts.today}</span>}
          </h2>
          <ul className="divide-y divide-line overflow-hidden rounded-xl border border-line bg-surface">
            {dayEvents.map((event) => (
              <li key={event.id}>
                <button type="button" onClick={() => onOpenEvent(event)} className="flex w-full items-start gap-3 px-4 py-3 text-left hover:bg-surface-muted">
                  <span className="mt-1 size-2.5 shrink-0 rounded-full" style={{ backgroundColor: colorOf(event) }} />
                  <span className="w-28 shrink-0 text-sm text-ink-muted">
                    {event.allDay ? texts.allDay : formatTimeRange(parseEventTime(event.start), parseEventTime(event.end))}
                  </span>
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-sm font-medium">{event.title}</span>
                    <span className="mt-0.5 flex flex-wrap gap-3 text-xs text-ink-muted">
                      {event.location && (
                        <span className="flex items-center gap-1">
                          <MapPin className="size-3" aria-hidden />
                          {event.location}
                        </span>
                      )}
                      {event.attendees.length > 0 && (
                        <span className="flex items-center gap-1">
                          <Users className="size-3" aria-hidden />
                          {event.attendees.length}
                        </span>
                      )}
                    </span>
                  </span>
                </button>
              </li>
            ))}
          </ul>
        </section>
      ))}
    </div>
  );
}
