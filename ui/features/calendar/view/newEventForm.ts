import type { ConnectedCalendar } from "../calendarRecords";
import type { NewCalendarEvent } from "../api";
import type { DateRange } from "./calendarDates";
import { dateInputValue, fromInputs, timeInputValue } from "./calendarFormat";

export interface NewEventForm {
  title: string;
  date: string;
  startTime: string;
  endTime: string;
  location: string;
  provider: string;
}

export type NewEventProblem = "addTitle" | "selectDateTime" | "noCalendar" | "endAfterStart";

export function formFromSlot(slot: DateRange, provider: string): NewEventForm {
  return { title: "", date: dateInputValue(slot.start), startTime: timeInputValue(slot.start), endTime: timeInputValue(slot.end), location: "", provider };
}

/** The calendar new events go to: "Ny" prefers the primary; an hour cell also falls back to the first. */
export function defaultProvider(calendars: readonly ConnectedCalendar[], fromHourCell: boolean): string {
  const primary = calendars.find((calendar) => calendar.isPrimary);
  return primary?.provider ?? (fromHourCell ? calendars[0]?.provider : undefined) ?? "gmail";
}

/**
 * The request a filled form makes, or the first problem with it. An end of 00:00 is the
 * midnight closing that day, so the 23:00 hour cell gives a valid hour rather than an error.
 */
export function checkNewEvent(form: NewEventForm, calendars: readonly ConnectedCalendar[]): NewCalendarEvent | NewEventProblem {
  const title = form.title.trim();
  if (title === "") return "addTitle";
  const start = fromInputs(form.date, form.startTime);
  const end = fromInputs(form.date, form.endTime);
  if (!start || !end) return "selectDateTime";
  const calendar = calendars.find((entry) => entry.provider === form.provider) ?? calendars[0];
  if (!calendar) return "noCalendar";
  if (end <= start) {
    const endsMidnight = form.endTime === "00:00" && form.startTime !== "00:00";
    if (!endsMidnight) return "endAfterStart";
    end.setDate(end.getDate() + 1);
  }
  return {
    title,
    start: start.toISOString(),
    end: end.toISOString(),
    provider: calendar.provider,
    calendar_id: calendar.id,
    description: "",
    location: form.location,
  };
}
