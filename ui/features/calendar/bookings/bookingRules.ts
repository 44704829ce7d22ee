import type { Booking, BookingLink } from "../calendarRecords";

/** Lower-cases a slug and turns every character outside a-z, 0-9 and "-" into "-". */
export function normalizeSlug(slug: string): string {
  return slug.toLowerCase().replace(/[^a-z0-9-]/g, "-");
}

/** "45 min", "1 time", "1t 30m", "2 timer". */
export function durationText(minutes: number): string {
  if (minutes < 60) return `${minutes} min`;
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  if (rest > 0) return `${hours}t ${rest}m`;
  return `${hours} time${hours > 1 ? "r" : ""}`;
}

/** The user's booking name: the path segment after "/book/" in the first link's address. */
export function ownerName(links: readonly BookingLink[], fallback: string): string {
  const address = links[0]?.booking_url;
  if (!address) return fallback;
  const match = /\/book\/([^/?#]+)/.exec(address);
  return match ? decodeURIComponent(match[1]) : fallback;
}

/** The address without its scheme and host. */
export function addressPath(address: string): string {
  try {
    const url = new URL(address);
    return `${url.pathname}${url.search}`;
  } catch {
    return address.replace(/^[a-z]+:\/\/[^/]*/i, "");
  }
}

export interface UpcomingMeeting extends Booking {
  linkName: string;
}

export const UPCOMING_LIMIT = 10;

/**
 * The confirmed bookings of every link, asked one link after the other in list order; a link
 * whose bookings cannot be read is left out. Only meetings after `now`, earliest first, ten.
 */
export async function loadUpcomingMeetings(
  links: readonly BookingLink[],
  bookingsOf: (linkId: string) => Promise<Booking[]>,
  now: Date,
): Promise<UpcomingMeeting[]> {
  const meetings: UpcomingMeeting[] = [];
  for (const link of links) {
    try {
      for (const booking of await bookingsOf(link.id)) meetings.push({ ...booking, linkName: link.name });
    } catch (error) {
      console.warn("[Bookings] bookings of a link:", error);
    }
  }
  return meetings
    .filter((meeting) => Date.parse(meeting.scheduled_start) > now.getTime())
    .sort((a, b) => Date.parse(a.scheduled_start) - Date.parse(b.scheduled_start))
    .slice(0, UPCOMING_LIMIT);
}

export type ActivitySort = "most-used" | "recent";

export interface LinkUse {
  link: BookingLink;
  count: number;
}

export function sortLinkUse(entries: readonly LinkUse[], sort: ActivitySort): LinkUse[] {
  const sorted = [...entries];
  if (sort === "most-used") sorted.sort((a, b) => b.count - a.count);
  else sorted.sort((a, b) => Date.parse(b.link.created_at) - Date.parse(a.link.created_at) || 0);
  return sorted;
}
