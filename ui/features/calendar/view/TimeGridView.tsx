import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import type { CalendarEvent } from "../calendarRecords";
import { calendarTexts as texts } from "../texts";
import { MINUTES_PER_DAY, parseEventTime, sameDay, wallMinutes } from "./calendarDates";
import { formatTime, formatTimeRange } from "./calendarFormat";
import { dragChanged, dragTimes, pointerTime, type DragKind, type DragStart } from "./dragging";
import { allDayEventsOn, layoutDay, MIN_HEIGHT } from "./eventLayout";

const HOUR_HEIGHT = 48;
const DAY_HEIGHT = HOUR_HEIGHT * 24;
const EDGE = 6;
const hours = Array.from({ length: 24 }, (_, hour) => hour);

interface TimeGridViewProps {
  days: Date[];
  events: readonly CalendarEvent[];
  now: Date;
  colorOf: (event: CalendarEvent) => string;
  highlighted: { day: Date; hour: number } | null;
  onHourCell: (day: Date, hour: number) => void;
  onOpenEvent: (event: CalendarEvent) => void;
  onEventDragged: (event: CalendarEvent, start: Date, end: Date) => void;
}

interface ActiveDrag extends DragStart {
  event: CalendarEvent;
  originX: number;
  originY: number;
}

interface Preview {
  start: Date;
  end: Date;
  dayIndex: number;
}

export function TimeGridView({ days, events, now, colorOf, highlighted, onHourCell, onOpenEvent, onEventDragged }: TimeGridViewProps) {
  const scrollRef = useRef<HTMLDivElement>(null);
  const columnRefs = useRef<(HTMLDivElement | null)[]>([]);
  const [drag, setDrag] = useState<ActiveDrag | null>(null);
  const [preview, setPreview] = useState<Preview | null>(null);
  const previewRef = useRef<Preview | null>(null);
  previewRef.current = preview;

  // Open on the working day rather than at midnight.
  useEffect(() => {
    if (scrollRef.current) scrollRef.current.scrollTop = 7 * HOUR_HEIGHT;
  }, []);

  // The highlighted hour of a new event follows the form; keep it in sight.
  const highlightKey = highlighted ? `${highlighted.day.getTime()}-${highlighted.hour}` : null;
  useEffect(() => {
    if (highlightKey) scrollRef.current?.querySelector("[data-highlighted]")?.scrollIntoView?.({ block: "nearest" });
  }, [highlightKey]);

  useEffect(() => {
    if (!drag) return;
    const columnAt = (x: number) => {
      if (days.length === 1) return 0;
      const index = columnRefs.current.findIndex((column) => {
        const box = column?.getBoundingClientRect();
        return box !== undefined && x >= box.left && x < box.right;
      });
      return index;
    };
    const handleMove = (event: PointerEvent) => {
      if (!previewRef.current && Math.hypot(event.clientX - drag.originX, event.clientY - drag.originY) < 4) return;
      const dayIndex = columnAt(event.clientX);
      const column = columnRefs.current[Math.max(dayIndex, 0)];
      if (dayIndex < 0 || !column) return;
      const box = column.getBoundingClientRect();
      const { hour, minute } = pointerTime(event.clientY, box.top, box.height);
      const times = dragTimes(drag, days[dayIndex], hour, minute);
      const shownDay = drag.kind === "resize-top" ? days.findIndex((day) => sameDay(day, times.start)) : dayIndex;
      setPreview({ ...times, dayIndex: shownDay < 0 ? dayIndex : shownDay });
    };
    const handleUp = () => {
      const result = previewRef.current;
      setDrag(null);
      setPreview(null);
      if (!result) {
        onOpenEvent(drag.event);
        return;
      }
      if (dragChanged(drag, result)) onEventDragged(drag.event, result.start, result.end);
    };
    window.addEventListener("pointermove", handleMove);
    window.addEventListener("pointerup", handleUp);
    return () => {
      window.removeEventListener("pointermove", handleMove);
      window.removeEventListener("pointerup", handleUp);
    };
  }, [drag, days, onOpenEvent, onEventDragged]);

  const handlePointerDown = (event: CalendarEvent, pointer: ReactPointerEvent<HTMLElement>) => {
    if (pointer.button !== 0) return;
    pointer.preventDefault();
    pointer.stopPropagation();
    const box = pointer.currentTarget.getBoundingClientRect();
    const offset = pointer.clientY - box.top;
    const kind: DragKind = offset <= EDGE ? "resize-top" : box.bottom - pointer.clientY <= EDGE ? "resize-bottom" : "move";
    setDrag({ kind, event, start: parseEventTime(event.start), end: parseEventTime(event.end), originX: pointer.clientX, originY: pointer.clientY });
  };

  const nowFraction = wallMinutes(now) / MINUTES_PER_DAY;
  const allDayRows = days.map((day) => allDayEventsOn(events, day));
  const hasAllDay = allDayRows.some((row) => row.length > 0);

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="flex overflow-y-hidden border-b border-line [scrollbar-gutter:stable]">
        <div className="w-14 shrink-0" />
        {days.map((day, index) => {
          const isToday = sameDay(day, now);
          return (
            <div key={day.getTime()} className="min-w-0 flex-1 border-l border-line px-2 py-2 text-center">
              <div className="text-xs font-medium text-ink-muted">{texts.weekdays[(day.getDay() + 6) % 7]}</div>
              <div
                aria-current={isToday ? "date" : undefined}
                className={`mx-auto mt-0.5 flex size-8 items-center justify-center rounded-full text-lg font-semibold ${isToday ? "bg-accent-600 text-white" : ""}`}
              >
                {day.getDate()}
              </div>
              {hasAllDay && (
                <ul className="mt-1 space-y-0.5 text-left" aria-label={texts.allDay}>
                  {allDayRows[index].map((event) => (
                    <li key={event.id}>
                      <button
                        type="button"
                        onClick={() => onOpenEvent(event)}
                        className="w-full truncate rounded px-1.5 py-0.5 text-left text-xs font-medium text-white"
                        style={{ backgroundColor: colorOf(event) }}
                      >
                        {event.title}
                      </button>
                    </li>
                  ))}
                </ul>
              )}
            </div>
          );
        })}
      </div>
      <div ref={scrollRef} className="relative min-h-0 flex-1 overflow-y-auto [scrollbar-gutter:stable]">
        <div className="flex" style={{ height: DAY_HEIGHT }}>
          <div className="w-14 shrink-0">
            {hours.map((hour) => (
              <div key={hour} className="relative text-right text-[11px] text-ink-muted" style={{ height: HOUR_HEIGHT }}>
                <span className="absolute -top-2 right-2">{hour === 0 ? "" : `${String(hour).padStart(2, "0")}:00`}</span>
              </div>
            ))}
          </div>
          {days.map((day, dayIndex) => {
            const isToday = sameDay(day, now);
            const placed = layoutDay(events, day);
            return (
              <div
                key={day.getTime()}
                ref={(element) => {
                  columnRefs.current[dayIndex] = element;
                }}
                data-testid="day-column"
                className={`relative min-w-0 flex-1 border-l border-line ${isToday ? "bg-accent-50/40 dark:bg-accent-500/5" : ""}`}
              >
                {hours.map((hour) => {
                  const lit = highlighted !== null && sameDay(highlighted.day, day) && highlighted.hour === hour;
                  return (
                    <button
                      key={hour}
                      type="button"
                      tabIndex={-1}
                      aria-label={`${formatTime(new Date(day.getFullYear(), day.getMonth(), day.getDate(), hour))}`}
                      data-highlighted={lit || undefined}
                      onClick={() => onHourCell(day, hour)}
                      className={`block w-full border-b border-line/60 ${lit ? "bg-accent-100 dark:bg-accent-500/25" : "hover:bg-surface-muted/60"}`}
                      style={{ height: HOUR_HEIGHT }}
                    />
                  );
                })}
                {isToday && (
                  <div className="pointer-events-none absolute right-0 left-0 z-20 flex items-center" style={{ top: `${nowFraction * 100}%` }} data-testid="now-line">
                    <span className="-ml-1 size-2 rounded-full bg-red-500" />
                    <span className="h-0.5 flex-1 bg-red-500" />
                  </div>
                )}
                {placed.map((piece) => {
                  const start = parseEventTime(piece.event.start);
                  const end = parseEventTime(piece.event.end);
                  const dragged = drag?.event.id === piece.event.id && preview !== null;
                  return (
                    <button
                      key={`${piece.event.id}-${piece.continuesBefore}`}
                      type="button"
                      onPointerDown={(pointer) => handlePointerDown(piece.event, pointer)}
                      onKeyDown={(key) => key.key === "Enter" && onOpenEvent(piece.event)}
                      className={`absolute z-10 cursor-grab overflow-hidden rounded-md border-l-4 px-1.5 py-0.5 text-left text-xs shadow-sm ${dragged ? "opacity-40" : ""}`}
                      style={{
                        top: `${piece.top * 100}%`,
                        height: `${piece.height * 100}%`,
                        left: `calc(${(piece.column / piece.columns) * 100}% + 2px)`,
                        width: `calc(${100 / piece.columns}% - 4px)`,
                        borderColor: colorOf(piece.event),
                        backgroundColor: `color-mix(in srgb, ${colorOf(piece.event)} 18%, var(--color-surface, white))`,
                      }}
                    >
                      <span className="block truncate font-semibold text-ink">{piece.event.title}</span>
                      <span className="block truncate text-ink-muted">{formatTimeRange(start, end)}</span>
                    </button>
                  );
                })}
                {preview && preview.dayIndex === dayIndex && drag && (
                  <div
                    className="pointer-events-none absolute right-1 left-1 z-30 rounded-md border-2 border-dashed border-accent-500 bg-accent-500/20 px-1.5 py-0.5 text-xs"
                    style={{
                      top: `${(wallMinutes(preview.start) / MINUTES_PER_DAY) * 100}%`,
                      height: `${Math.max((preview.end.getTime() - preview.start.getTime()) / 60_000 / MINUTES_PER_DAY, MIN_HEIGHT) * 100}%`,
                    }}
                    data-testid="drag-preview"
                  >
                    <span className="block truncate font-semibold">{drag.event.title}</span>
                    <span className="block truncate">{formatTimeRange(preview.start, preview.end)}</span>
                  </div>
                )}
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}
