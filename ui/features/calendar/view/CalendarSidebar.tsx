import { Check, Link2, Plus } from "lucide-react";
import { Link } from "react-router-dom";
import type { ConnectedCalendar } from "../calendarRecords";
import { calendarTexts as texts } from "../texts";
import { calendarColor } from "./eventLayout";
import { MiniCalendar } from "./MiniCalendar";

interface CalendarSidebarProps {
  anchor: Date;
  today: Date;
  calendars: readonly ConnectedCalendar[];
  calendarsLoading: boolean;
  selected: ReadonlySet<string>;
  onToggle: (id: string) => void;
  onMonth: (step: 1 | -1) => void;
  onPickDay: (day: Date) => void;
}

export function CalendarSidebar(props: CalendarSidebarProps) {
  const { calendars, selected } = props;
  return (
    <aside className="hidden w-64 shrink-0 flex-col gap-6 overflow-y-auto border-r border-line p-4 lg:flex">
      <MiniCalendar anchor={props.anchor} today={props.today} onMonth={props.onMonth} onPickDay={props.onPickDay} />
      <section>
        <h2 className="mb-2 text-xs font-semibold tracking-wide text-ink-muted uppercase">{texts.myCalendars}</h2>
        {props.calendarsLoading && calendars.length === 0 ? (
          <div className="space-y-2" aria-busy="true">
            <div className="h-5 animate-pulse rounded bg-surface-muted" />
            <div className="h-5 w-2/3 animate-pulse rounded bg-surface-muted" />
          </div>
        ) : calendars.length === 0 ? (
          <p className="text-sm text-ink-muted">{texts.noCalendarsYet}</p>
        ) : (
          <ul className="space-y-1">
            {calendars.map((calendar, position) => {
              const color = calendarColor(calendar.color, position);
              const on = selected.has(calendar.id);
              return (
                <li key={calendar.id}>
                  <button
                    type="button"
                    role="checkbox"
                    aria-checked={on}
                    onClick={() => props.onToggle(calendar.id)}
                    className="flex w-full items-center gap-2 rounded-md px-1.5 py-1 text-left text-sm hover:bg-surface-muted"
                  >
                    <span className="flex size-4 shrink-0 items-center justify-center rounded" style={{ backgroundColor: on ? color : "transparent", border: `2px solid ${color}` }}>
                      {on && <Check className="size-3 text-white" aria-hidden />}
                    </span>
                    <span className="truncate">{calendar.name}</span>
                  </button>
                </li>
              );
            })}
          </ul>
        )}
        <Link to="/integrations" className="mt-2 flex items-center gap-1.5 rounded-md px-1.5 py-1 text-sm text-accent-600 hover:bg-surface-muted dark:text-accent-300">
          <Plus className="size-4" aria-hidden />
          {texts.connectCalendar}
        </Link>
        <Link to="/bookings" className="flex items-center gap-1.5 rounded-md px-1.5 py-1 text-sm text-ink-muted hover:bg-surface-muted">
          <Link2 className="size-4" aria-hidden />
          {texts.bookingLinks}
        </Link>
      </section>
    </aside>
  );
}
