import { fetchWithAuth, withQuery } from "@/core/api";
import {
  listAnswer,
  readActivityPreferences,
  readAssistantBookingEnabled,
  readBooking,
  readBookingLink,
  readCalendarEvent,
  readCalendarIntegration,
  readCalendarStats,
  readConnectedCalendar,
  readMeetingTimeSuggestion,
  readSuggestedBooking,
  type ActivityPreferences,
  type Booking,
  type BookingLink,
  type CalendarEvent,
  type CalendarIntegration,
  type CalendarStats,
  type ConnectedCalendar,
  type MeetingTimeSuggestion,
  type SuggestedBooking,
} from "./calendarRecords";

export type * from "./calendarRecords";

const json = (body: unknown) => JSON.stringify(body);
const segment = encodeURIComponent;

export async function getCalendarEvents(
  start: string,
  end: string,
  providers?: string[],
  calendarIds?: string[],
  signal?: AbortSignal,
): Promise<CalendarEvent[]> {
  const path = withQuery("/calendar/events", {
    start,
    end,
    providers: providers?.length ? providers.join(",") : undefined,
    calendar_ids: calendarIds?.length ? calendarIds.join(",") : undefined,
  });
  return listAnswer(await fetchWithAuth(path, { signal }), "events").map(readCalendarEvent);
}

export interface NewCalendarEvent {
  title: string;
  start: string;
  end: string;
  provider?: string;
  calendar_id?: string;
  description?: string;
  location?: string;
  attendees?: string[];
  all_day?: boolean;
  send_notifications?: boolean;
}

export async function createCalendarEvent(event: NewCalendarEvent): Promise<void> {
  const body = { provider: "gmail", calendar_id: "primary", all_day: false, send_notifications: true, ...event };
  await fetchWithAuth("/calendar/events", { method: "POST", body: json(body) });
}

export interface CalendarEventChanges {
  title: string;
  start: string;
  end: string;
  provider: string;
  calendar_id?: string;
  description?: string;
  location?: string;
  send_notifications?: boolean;
}

export async function updateCalendarEvent(id: string, event: CalendarEventChanges): Promise<void> {
  const body = { calendar_id: "primary", send_notifications: true, ...event };
  await fetchWithAuth(`/calendar/events/${segment(id)}`, { method: "PUT", body: json(body) });
}

export async function deleteCalendarEvent(id: string, provider: string, calendarId = "primary", sendNotifications = true): Promise<void> {
  const path = withQuery(`/calendar/events/${segment(id)}`, { provider, calendar_id: calendarId, send_notifications: String(sendNotifications) });
  await fetchWithAuth(path, { method: "DELETE" });
}

export async function getConnectedCalendars(signal?: AbortSignal): Promise<ConnectedCalendar[]> {
  return listAnswer(await fetchWithAuth("/calendar/connected", { signal }), "calendars").map(readConnectedCalendar);
}

export async function getCalendarIntegrations(signal?: AbortSignal): Promise<CalendarIntegration[]> {
  return listAnswer(await fetchWithAuth("/calendar/integrations", { signal }), "integrations").map(readCalendarIntegration);
}

export async function getCalendarStats(signal?: AbortSignal): Promise<CalendarStats> {
  return readCalendarStats(await fetchWithAuth("/calendar/stats", { signal }));
}

export interface MeetingTimeOptions {
  duration_minutes?: number;
  preferred_times?: string[];
  num_suggestions?: number;
  days_ahead?: number;
}

/** The zone the user's working hours are counted in: this computer's. */
function localTimeZone(): string | undefined {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || undefined;
  } catch {
    return undefined;
  }
}

export async function suggestMeetingTimes(options: MeetingTimeOptions = {}, signal?: AbortSignal): Promise<{ suggestions: MeetingTimeSuggestion[] }> {
  const body = { duration_minutes: 30, num_suggestions: 5, days_ahead: 14, time_zone: localTimeZone(), ...options };
  const answer = await fetchWithAuth<Record<string, unknown>>("/calendar/suggest-times", { method: "POST", body: json(body), signal });
  return { suggestions: listAnswer(answer?.suggestions).map(readMeetingTimeSuggestion) };
}

export async function getBookingLinks(signal?: AbortSignal): Promise<BookingLink[]> {
  return listAnswer(await fetchWithAuth("/booking-links", { signal }), "booking_links", "links").map(readBookingLink);
}

export interface NewBookingLink {
  name: string;
  slug: string;
  description?: string;
  duration_minutes: number;
  location?: string;
  calendar_integration_id?: string;
}

export async function createBookingLink(link: NewBookingLink): Promise<void> {
  await fetchWithAuth("/booking-links", { method: "POST", body: json(link) });
}

export async function deleteBookingLink(id: string): Promise<void> {
  await fetchWithAuth(`/booking-links/${segment(id)}`, { method: "DELETE" });
}

export async function getBookingLinkBookings(id: string, status?: "confirmed" | "all", signal?: AbortSignal): Promise<Booking[]> {
  const path = withQuery(`/booking-links/${segment(id)}/bookings`, { status });
  return listAnswer(await fetchWithAuth(path, { signal }), "bookings").map(readBooking);
}

export async function getSuggestedBookings(emailId: string, signal?: AbortSignal): Promise<{ suggested_bookings: SuggestedBooking[] }> {
  const answer = await fetchWithAuth<Record<string, unknown>>(`/emails/${segment(emailId)}/suggested-bookings`, { signal });
  return { suggested_bookings: listAnswer(answer?.suggested_bookings).map(readSuggestedBooking) };
}

export async function acceptSuggestedBooking(id: string): Promise<void> {
  await fetchWithAuth(`/bookings/${segment(id)}/accept`, { method: "POST" });
}

export async function rejectSuggestedBooking(id: string): Promise<void> {
  await fetchWithAuth(`/bookings/${segment(id)}/reject`, { method: "POST" });
}

export async function getActivityPreferences(signal?: AbortSignal): Promise<ActivityPreferences> {
  return readActivityPreferences(await fetchWithAuth("/user/activity-preferences", { signal }));
}

export async function updateActivityPreferences(preferences: ActivityPreferences): Promise<void> {
  await fetchWithAuth("/user/activity-preferences", { method: "PUT", body: json(preferences) });
}

/** The assistant agent's booking switch, read from the agent list. */
export async function getAssistantBookingEnabled(signal?: AbortSignal): Promise<boolean> {
  return readAssistantBookingEnabled(listAnswer(await fetchWithAuth("/agents", { signal }), "agents"));
}
