import { featureKeys } from "@/core/data";

const calendar = featureKeys("calendar");

export const calendarKeys = {
  all: calendar.all,
  /** Events of one view range (UTC ISO bounds). */
  events: (start: string, end: string) => calendar.of("events", start, end),
  connected: calendar.of("connected"),
  /** Booking links with their confirmed upcoming meetings and calendar connections. */
  bookings: calendar.of("bookings"),
  /** Booking links with their use counts. */
  bookingActivity: calendar.of("booking-activity"),
  /** Whether the booking assistant settings are shown, and their values at load. */
  bookingAssistant: calendar.of("booking-assistant"),
  suggestedBookings: (emailId: string) => calendar.of("suggested-bookings", emailId),
};
