// The service's calendar and booking answers, read once into the records the screens use.

export interface CalendarEvent {
  id: string;
  title: string;
  start: string;
  end: string;
  allDay: boolean;
  location?: string;
  attendees: unknown[];
  description?: string;
  htmlLink?: string;
  /** "gmail" marks Google; every other key is shown as Microsoft. */
  provider: string;
  calendarId: string;
}

export interface ConnectedCalendar {
  id: string;
  name: string;
  color?: string;
  provider: string;
  isPrimary: boolean;
}

export interface CalendarIntegration {
  id: string;
  label: string;
}

export interface CalendarStats {
  booking_links_count: number;
  total_bookings: number;
  bookings_this_week: number;
}

export interface MeetingTimeSuggestion {
  start: string;
  end: string;
  reasons: string[];
}

export interface BookingLink {
  id: string;
  name: string;
  slug: string;
  description?: string;
  duration_minutes: number;
  location?: string;
  calendar_integration_id?: string;
  is_active: boolean;
  booking_url: string;
  created_at: string;
}

export interface Booking {
  id: string;
  scheduled_start: string;
  guest_name: string;
  guest_email: string;
  status: string;
}

export interface SuggestedBooking {
  id: string;
  title: string;
  start_time: string;
  end_time: string;
  location?: string;
  attendees: string[];
}

export interface ActivityPreferences {
  daily_summary_enabled: boolean;
  daily_summary_time: string;
  booking_assistant_enabled: boolean;
  booking_auto_suggest_times: boolean;
  booking_send_reminders: boolean;
}

type Fields = Record<string, unknown>;

const fields = (answer: unknown): Fields => (answer && typeof answer === "object" ? (answer as Fields) : {});
const text = (value: unknown): string | undefined => (typeof value === "string" && value !== "" ? value : undefined);
const str = (value: unknown): string => (typeof value === "string" ? value : value === undefined || value === null ? "" : String(value));
const num = (value: unknown, fallback = 0): number => (typeof value === "number" && Number.isFinite(value) ? value : fallback);

/** A list answer, bare or wrapped in one of the usual envelope keys. */
export function listAnswer(answer: unknown, ...keys: string[]): unknown[] {
  if (Array.isArray(answer)) return answer;
  const raw = fields(answer);
  for (const key of [...keys, "items", "data"]) if (Array.isArray(raw[key])) return raw[key] as unknown[];
  return [];
}

export function readCalendarEvent(answer: unknown): CalendarEvent {
  const raw = fields(answer);
  return {
    id: str(raw.id),
    title: str(raw.title),
    start: str(raw.start),
    end: str(raw.end),
    allDay: raw.allDay === true || raw.all_day === true,
    location: text(raw.location),
    attendees: Array.isArray(raw.attendees) ? raw.attendees : [],
    description: text(raw.description),
    htmlLink: text(raw.htmlLink),
    provider: text(raw.provider) ?? "gmail",
    calendarId: text(raw.calendarId) ?? text(raw.calendar_id) ?? "primary",
  };
}

export function readConnectedCalendar(answer: unknown): ConnectedCalendar {
  const raw = fields(answer);
  return {
    id: str(raw.id),
    name: str(raw.name),
    color: text(raw.color),
    provider: text(raw.provider) ?? "gmail",
    isPrimary: raw.isPrimary === true || raw.is_primary === true,
  };
}

export function readCalendarIntegration(answer: unknown): CalendarIntegration {
  const raw = fields(answer);
  return { id: str(raw.id), label: text(raw.label) ?? str(raw.id) };
}

export function readCalendarStats(answer: unknown): CalendarStats {
  const raw = fields(answer);
  return {
    booking_links_count: num(raw.booking_links_count),
    total_bookings: num(raw.total_bookings),
    bookings_this_week: num(raw.bookings_this_week),
  };
}

export function readMeetingTimeSuggestion(answer: unknown): MeetingTimeSuggestion {
  const raw = fields(answer);
  return { start: str(raw.start), end: str(raw.end), reasons: Array.isArray(raw.reasons) ? raw.reasons.map(str) : [] };
}

export function readBookingLink(answer: unknown): BookingLink {
  const raw = fields(answer);
  return {
    id: str(raw.id),
    name: str(raw.name),
    slug: str(raw.slug),
    description: text(raw.description),
    duration_minutes: num(raw.duration_minutes, 30),
    location: text(raw.location),
    calendar_integration_id: text(raw.calendar_integration_id),
    is_active: raw.is_active !== false,
    booking_url: str(raw.booking_url),
    created_at: str(raw.created_at),
  };
}

export function readBooking(answer: unknown): Booking {
  const raw = fields(answer);
  return {
    id: str(raw.id),
    scheduled_start: str(raw.scheduled_start),
    guest_name: str(raw.guest_name),
    guest_email: str(raw.guest_email),
    status: text(raw.status) ?? "confirmed",
  };
}

export function readSuggestedBooking(answer: unknown): SuggestedBooking {
  const raw = fields(answer);
  return {
    id: str(raw.id),
    title: str(raw.title),
    start_time: str(raw.start_time),
    end_time: str(raw.end_time),
    location: text(raw.location),
    attendees: Array.isArray(raw.attendees) ? raw.attendees.map(str).filter((entry) => entry !== "") : [],
  };
}

/** Absent or unreadable values take the client's defaults. */
export function readActivityPreferences(answer: unknown): ActivityPreferences {
  const raw = fields(answer);
  const flag = (value: unknown, fallback: boolean) => (typeof value === "boolean" ? value : fallback);
  return {
    daily_summary_enabled: flag(raw.daily_summary_enabled, false),
    daily_summary_time: text(raw.daily_summary_time) ?? "08:00",
    booking_assistant_enabled: flag(raw.booking_assistant_enabled, false),
    booking_auto_suggest_times: flag(raw.booking_auto_suggest_times, true),
    booking_send_reminders: flag(raw.booking_send_reminders, true),
  };
}

/** Whether the mail assistant (agent type "dadaveveri") has its calendar booking switched on. */
export function readAssistantBookingEnabled(agents: unknown[]): boolean {
  const assistant = agents.map(fields).find((agent) => agent.agent_type === "dadaveveri" || agent.type === "dadaveveri");
  if (!assistant) return false;
  const booking = fields(fields(assistant.config).calendar_booking);
  return booking.enabled === true;
}
