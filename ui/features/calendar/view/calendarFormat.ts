import { addDays, type CalendarView, startOfWeek } from "./calendarDates";

// The calendar screen writes its dates and times in Danish whatever the UI language.
const LOCALE = "da-DK";

const timeFormat = new Intl.DateTimeFormat(LOCALE, { hour: "2-digit", minute: "2-digit" });
const fullDate = new Intl.DateTimeFormat(LOCALE, { weekday: "long", day: "numeric", month: "long", year: "numeric" });
const monthYear = new Intl.DateTimeFormat(LOCALE, { month: "long", year: "numeric" });
const dayShortMonth = new Intl.DateTimeFormat(LOCALE, { day: "numeric", month: "short" });
const weekdayDayMonth = new Intl.DateTimeFormat(LOCALE, { weekday: "long", day: "numeric", month: "long" });
const agendaDay = new Intl.DateTimeFormat(LOCALE, { weekday: "long", day: "numeric", month: "short" });

const capitalise = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

export const formatTime = (date: Date) => timeFormat.format(date);
export const formatTimeRange = (start: Date, end: Date) => `${formatTime(start)} - ${formatTime(end)}`;
export const formatFullDate = (date: Date) => capitalise(fullDate.format(date));
export const formatMonthYear = (date: Date) => capitalise(monthYear.format(date));
export const formatDayMonth = (date: Date) => dayShortMonth.format(date);
export const formatSuggestionDay = (date: Date) => capitalise(weekdayDayMonth.format(date));
export const formatAgendaDay = (date: Date) => capitalise(agendaDay.format(date));

/** The heading of the view: a full date, a week span, a month, or the agenda's title. */
export function viewTitle(view: CalendarView, anchor: Date, agendaTitle: string): string {
  switch (view) {
    case "day":
      return formatFullDate(anchor);
    case "week": {
      const first = startOfWeek(anchor);
      const last = addDays(first, 6);
      if (first.getMonth() === last.getMonth()) return `${first.getDate()} - ${last.getDate()} ${monthYear.format(last)}`;
      return `${formatDayMonth(first)} - ${formatDayMonth(last)}`;
    }
    case "month":
      return formatMonthYear(anchor);
    case "agenda":
      return agendaTitle;
  }
}

/** "2026-03-01" for a date input. */
export function dateInputValue(date: Date): string {
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** "09:30" for a time input. */
export function timeInputValue(date: Date): string {
  return `${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;
}

/** A date and time input pair read back as a local instant, or null when either is missing or malformed. */
export function fromInputs(date: string, time: string): Date | null {
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  const clock = /^(\d{2}):(\d{2})$/.exec(time);
  if (!day || !clock) return null;
  return new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3]), Number(clock[1]), Number(clock[2]));
}
