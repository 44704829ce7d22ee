import { Clock, ExternalLink, FileText, MapPin, Users, X } from "lucide-react";
import type { CalendarEvent } from "../calendarRecords";
import { calendarTexts as texts } from "../texts";
import { parseEventTime } from "./calendarDates";
import { formatFullDate, formatTimeRange } from "./calendarFormat";

interface EventPanelProps {
  event: CalendarEvent;
  onOpenLink: (address: string) => void;
  onDelete: () => void;
  onClose: () => void;
}

function attendeeName(attendee: unknown): string {
  if (typeof attendee === "string") return attendee;
  if (attendee && typeof attendee === "object") {
    const raw = attendee as Record<string, unknown>;
    return String(raw.displayName ?? raw.name ?? raw.email ?? "");
  }
  return "";
}

export function EventPanel({ event, onOpenLink, onDelete, onClose }: EventPanelProps) {
  const start = parseEventTime(event.start);
  const end = parseEventTime(event.end);
  const count = event.attendees.length;
  const row = "flex gap-3 text-sm";
  return (
    <aside aria-label={texts.event} className="flex w-80 shrink-0 flex-col border-l border-line bg-surface">
      <header className="flex items-center justify-between border-b border-line px-4 py-3">
        <h2 className="text-xs font-semibold tracking-wide text-ink-muted uppercase">{texts.event}</h2>
        <button type="button" onClick={onClose} aria-label={texts.close} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted">
          <X className="size-4" aria-hidden />
        </button>
      </header>
      <div className="min-h-0 flex-1 space-y-4 overflow-y-auto p-4">
        <h3 className="text-lg font-semibold break-words">{event.title}</h3>
        <div className={row}>
          <Clock className="mt-0.5 size-4 shrink-0 text-ink-muted" aria-hidden />
          <div>
            <p className="text-xs font-medium text-ink-muted">{texts.time}</p>
            <p>{event.allDay ? texts.allDay : formatTimeRange(start, end)}</p>
            <p className="text-ink-muted">{formatFullDate(start)}</p>
          </div>
        </div>
        {event.location && (
          <div className={row}>
            <MapPin className="mt-0.5 size-4 shrink-0 text-ink-muted" aria-hidden />
            <div>
              <p className="text-xs font-medium text-ink-muted">{texts.location}</p>
              <p className="break-words">{event.location}</p>
            </div>
          </div>
        )}
        {count > 0 && (
          <div className={row}>
            <Users className="mt-0.5 size-4 shrink-0 text-ink-muted" aria-hidden />
            <div>
              <p className="text-xs font-medium text-ink-muted">{texts.attendees}</p>
              <p>
                {count}
                {texts.attendee}
                {count > 1 ? "e" : ""}
              </p>
              <ul className="mt-1 text-xs text-ink-muted">
                {event.attendees.map((attendee, index) => (
                  <li key={index} className="truncate">
                    {attendeeName(attendee)}
                  </li>
                ))}
              </ul>
            </div>
          </div>
        )}
        {event.description && (
          <div className={row}>
            <FileText className="mt-0.5 size-4 shrink-0 text-ink-muted" aria-hidden />
            <div>
              <p className="text-xs font-medium text-ink-muted">{texts.description}</p>
              <p className="whitespace-pre-wrap break-words">{event.description}</p>
            </div>
          </div>
        )}
        {event.htmlLink && (
          <button
            type="button"
            onClick={() => onOpenLink(event.htmlLink as string)}
            className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-sm font-medium hover:bg-surface-muted"
          >
            <ExternalLink className="size-4" aria-hidden />
            {texts.openIn}
            {event.provider === "gmail" ? "Google" : "Outlook"}
          </button>
        )}
      </div>
      <footer className="flex justify-between gap-2 border-t border-line p-3">
        <button type="button" onClick={onDelete} className="rounded-lg border border-red-300 px-4 py-2 text-sm font-medium text-red-600 hover:bg-red-50 dark:border-red-500/40 dark:text-red-300 dark:hover:bg-red-500/10">
          {texts.delete}
        </button>
        <button type="button" onClick={onClose} className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted">
          {texts.close}
        </button>
      </footer>
    </aside>
  );
}
