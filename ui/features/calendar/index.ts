export { CalendarScreen } from "./CalendarScreen";
export { BookingsScreen } from "./bookings/BookingsScreen";
export { BookingActivityScreen } from "./bookings/BookingActivityScreen";
export {
  acceptSuggestedBooking,
  getCalendarStats,
  getSuggestedBookings,
  rejectSuggestedBooking,
  type CalendarStats,
  type SuggestedBooking,
} from "./api";
export { calendarKeys } from "./queryKeys";
